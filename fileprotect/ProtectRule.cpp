/*
 * Decodes the plug-in's rule listing. The wide text is narrowed to the thread's ANSI code page,
 * Base64-decoded to JSON and parsed, and each object under the rules key becomes one ProtectRule.
 * The field readers widen strings with the same code page and fall back to 0, false or empty when
 * a field is missing or has another type, so a malformed document gives fewer or emptier rules
 * rather than an error.
 */
#include "fileprotect/ProtectRule.h"

#include <json/json.h>

#include <exception>
#include <memory>

#include "common/Base64.h"
#include "suite/fileprivacy/FilePrivacyContract.h"

namespace velamen {
namespace {

using namespace fileprivacy;

std::string ThreadAnsiFromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  // The first call, with no buffer, returns the byte count; the second fills a string of exactly
  // that size. A zero count means failure and gives an empty string.
  const int bytes = ::WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), length, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::wstring WideFromThreadAnsi(const std::string& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int chars = ::MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), length, nullptr, 0);
  if (chars <= 0) return {};
  std::wstring out(static_cast<size_t>(chars), L'\0');
  ::MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), length, out.data(), chars);
  return out;
}

// Each reader checks the type first: the library throws on a conversion it
// cannot make, and a document of the wrong shape must only give less.
DWORD UnsignedField(const Json::Value& object, const char* key) {
  const Json::Value& value = object[key];
  // A missing key reads as a null value, which converts to 0. A negative number is not
  // convertible, so it also reads as 0.
  return value.isConvertibleTo(Json::uintValue) ? value.asUInt() : 0;
}

bool BoolField(const Json::Value& object, const char* key) {
  const Json::Value& value = object[key];
  return value.isConvertibleTo(Json::booleanValue) && value.asBool();
}

std::wstring StringField(const Json::Value& object, const char* key) {
  const Json::Value& value = object[key];
  return value.isString() ? WideFromThreadAnsi(value.asString()) : std::wstring();
}

std::vector<ProtectRuleEntry> Entries(const Json::Value& rule, const char* key, const char* numberKey,
                                      const char* pathKey) {
  std::vector<ProtectRuleEntry> entries;
  const Json::Value& list = rule[key];
  if (!list.isArray()) return entries;
  for (const Json::Value& item : list) {
    // Items that are not objects are dropped, so entry positions can differ from array positions.
    if (item.isObject()) entries.push_back({UnsignedField(item, numberKey), StringField(item, pathKey)});
  }
  return entries;
}

// The reader throws when nesting runs past its limit; such a document is
// simply not one.
bool ParseJson(const std::string& json, Json::Value* root) {
  try {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // No error text is collected; a syntax error just returns false.
    return reader->parse(json.data(), json.data() + json.size(), root, nullptr);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::vector<ProtectRule> DecodeRuleDocument(std::wstring_view text) {
  // Narrowing comes before Base64 decoding. The decoded JSON bytes stay in the thread's ANSI code
  // page until StringField widens each string.
  const std::string json = Base64Decode(ThreadAnsiFromWide(text));
  Json::Value parsed;
  if (!ParseJson(json, &parsed)) return {};
  const Json::Value& root = parsed;
  std::vector<ProtectRule> rules;
  if (!root.isObject() || !root[kRulesKey].isArray()) return rules;
  for (const Json::Value& item : root[kRulesKey]) {
    if (!item.isObject()) continue;
    ProtectRule rule;
    rule.id = UnsignedField(item, kRuleIdKey);
    rule.name = StringField(item, kRuleNameKey);
    rule.path = StringField(item, kRulePathKey);
    rule.type = UnsignedField(item, kRuleTypeKey);
    rule.enabled = BoolField(item, kRuleEnabledKey);
    rule.trusted = Entries(item, kRuleTrustedKey, kTrustedNumberKey, kTrustedPathKey);
    rule.blocked = Entries(item, kRuleBlockedKey, kBlockedNumberKey, kBlockedPathKey);
    rules.push_back(std::move(rule));
  }
  return rules;
}

}  // namespace velamen
