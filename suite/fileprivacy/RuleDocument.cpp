/*
 * Turns a RuleBook into the Base64 rule document. Each Rule becomes a JSON object under the
 * contract's short keys, with its strings converted to the thread's ANSI code page. The whole
 * object is written without indentation, Base64-encoded, and widened to wide characters for the
 * caller.
 */
#include "suite/fileprivacy/RuleDocument.h"

#include <json/json.h>

#include "common/Base64.h"
#include "suite/fileprivacy/FilePrivacyContract.h"

namespace velamen::fileprivacy {
namespace {

std::string ToThreadAnsi(const std::wstring& text) {
  // Empty text short-circuits, since there is nothing to convert and a zero-length conversion
  // would not yield a size.
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  // The first call only measures the output; the second converts into a buffer of exactly that
  // size. A failed measurement yields an empty string.
  const int bytes = ::WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string out(bytes > 0 ? bytes : 0, '\0');
  if (bytes > 0) ::WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), length, out.data(), bytes, nullptr, nullptr);
  return out;
}

Json::Value Entries(const std::vector<RuleEntry>& entries, const char* numberKey, const char* pathKey) {
  Json::Value list(Json::arrayValue);
  for (const RuleEntry& entry : entries) {
    Json::Value item(Json::objectValue);
    // The entry's number and program each go under the key names the caller passes in, so one
    // function serves both the trusted and the blocked lists.
    item[numberKey] = Json::UInt(entry.number);
    item[pathKey] = ToThreadAnsi(entry.program);
    list.append(std::move(item));
  }
  return list;
}

}  // namespace

std::wstring EncodeRuleDocument(const RuleBook& book) {
  Json::Value rules(Json::arrayValue);
  for (const Rule& rule : book.rules) {
    Json::Value item(Json::objectValue);
    item[kRuleIdKey] = Json::UInt(rule.id);
    // An empty name is left out of the object rather than written as an empty string.
    if (!rule.name.empty()) item[kRuleNameKey] = ToThreadAnsi(rule.name);
    item[kRulePathKey] = ToThreadAnsi(rule.path);
    item[kRuleTypeKey] = Json::UInt(rule.type);
    item[kRuleEnabledKey] = rule.enabled;
    item[kRuleTrustedKey] = Entries(rule.trusted, kTrustedNumberKey, kTrustedPathKey);
    item[kRuleBlockedKey] = Entries(rule.blocked, kBlockedNumberKey, kBlockedPathKey);
    rules.append(std::move(item));
  }
  Json::Value document(Json::objectValue);
  document[kRulesKey] = std::move(rules);
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  // Bytes above 0x7F are code-page text, not UTF-8: pass them through as they are.
  writer["emitUTF8"] = true;
  const std::string base64 = Base64Encode(Json::writeString(writer, document));
  // Base64 text is ASCII, so widening one byte at a time gives the exact characters.
  return std::wstring(base64.begin(), base64.end());
}

}  // namespace velamen::fileprivacy
