#pragma once
// Signing and answering of the cloud configuration service's queries: the
// parts that are pure text work.

#include <json/json.h>

#include <string>
#include <string_view>

namespace velamen {

// The payload's pieces (split at "&", each percent-decoded) sorted byte-wise
// and joined, followed by the key: its MD5 as 32 lower-case hex digits.
std::wstring SignPayload(std::wstring_view payload, std::wstring_view key);

// The service writes its Base64 answer in groups of ten characters, each
// followed by one separator; this keeps the groups and drops separators.
std::string DegroupBody(std::string_view body);

// Failure codes of an answer that cannot be used.
inline constexpr long kEmptyAnswer = 335500;
inline constexpr long kUndecodableAnswer = 335511;
inline constexpr long kInvalidJsonAnswer = 336600;
inline constexpr long kAnswerNotObject = 336611;

// 0 and the parsed root for a usable answer; otherwise one of the codes
// above, or the service's own non-zero "errno".
long DecodeAnswer(std::string_view body, Json::Value* root);

// The leading decimal integer of a text ("" and "x" give 0), held within
// 32 bits.
long LeadingInteger(const std::string& text);

}  // namespace velamen
