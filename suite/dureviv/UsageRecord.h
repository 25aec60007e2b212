#pragma once
// The wire form of one usage record: a single line of JSON (UTF-8, no line
// break inside, "\n" at the end) with the product, the channel, the fields in
// name order and the UTC time it was sent, e.g.
// {"channel":"advtool","fields":{"a":"privacy","b":"tab_main"},"product":"Qorsafe","time":"2026-12-12T16:49:45Z"}

#include <windows.h>

#include <map>
#include <optional>
#include <string>

namespace velamen::dureviv {

struct UsageRecord {
  std::string product;  // UTF-8
  std::string channel;  // UTF-8
  std::map<std::string, std::string> fields;  // UTF-8 name -> value
};

std::string FormatUsageLine(const UsageRecord& record, const SYSTEMTIME& utc);

// UTF-16 to UTF-8; nullopt for text that is not valid UTF-16 (lone surrogates).
std::optional<std::string> ToUtf8(const wchar_t* text);

}  // namespace velamen::dureviv
