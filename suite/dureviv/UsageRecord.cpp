#include "suite/dureviv/UsageRecord.h"

#include <json/json.h>

#include <cstdio>
#include <cwchar>

namespace velamen::dureviv {

std::string FormatUsageLine(const UsageRecord& record, const SYSTEMTIME& utc) {
  Json::Value root(Json::objectValue);
  root["product"] = record.product;
  root["channel"] = record.channel;
  Json::Value fields(Json::objectValue);
  for (const auto& [name, value] : record.fields) fields[name] = value;
  root["fields"] = fields;
  char time[32];
  std::snprintf(time, sizeof time, "%04u-%02u-%02uT%02u:%02u:%02uZ", utc.wYear, utc.wMonth, utc.wDay, utc.wHour,
                utc.wMinute, utc.wSecond);
  root["time"] = time;

  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, root) + "\n";
}

std::optional<std::string> ToUtf8(const wchar_t* text) {
  if (text == nullptr) return std::nullopt;
  const int length = static_cast<int>(std::wcslen(text));
  if (length == 0) return std::string();
  const int bytes = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::nullopt;
  std::string out(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace velamen::dureviv
