/*
 * Serializes a usage record to its one-line JSON form with JsonCpp, and converts wide API text to
 * UTF-8 for the record's strings.
 */
#include "suite/dureviv/UsageRecord.h"

#include <json/json.h>

#include <cstdio>

#include "common/Utf8Text.h"

namespace velamen::dureviv {

std::string FormatUsageLine(const UsageRecord& record, const SYSTEMTIME& utc) {
  Json::Value root(Json::objectValue);
  root["product"] = record.product;
  root["channel"] = record.channel;
  Json::Value fields(Json::objectValue);
  // The fields are nested in their own object under "fields", beside product, channel and time.
  for (const auto& [name, value] : record.fields) fields[name] = value;
  root["fields"] = fields;
  char time[32];
  // The timestamp takes 20 characters plus its terminator, which fits in the 32-byte buffer. The
  // SYSTEMTIME members are WORDs, promoted to int for %u.
  std::snprintf(time, sizeof time, "%04u-%02u-%02uT%02u:%02u:%02uZ", utc.wYear, utc.wMonth, utc.wDay, utc.wHour,
                utc.wMinute, utc.wSecond);
  root["time"] = time;

  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, root) + "\n";
}

std::optional<std::string> ToUtf8(const wchar_t* text) {
  // A null pointer is treated like invalid text, so the callers reject it as a bad argument.
  if (text == nullptr) return std::nullopt;
  return StrictUtf8FromWide(text);
}

}  // namespace velamen::dureviv
