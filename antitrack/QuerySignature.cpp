/*
 * Builds and checks the text of the cloud configuration service's queries and answers. SignPayload
 * splits the payload at "&", percent-decodes each piece, sorts the pieces, appends the key and
 * hashes the result. DecodeAnswer runs in a fixed order: DegroupBody, then Base64, then JSON
 * parsing, then the errno check. Each stage that fails returns its own code, and the caller's root
 * is written only when every stage passes.
 */
#include "antitrack/QuerySignature.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "antitrack/AnsiText.h"
#include "common/Base64.h"
#include "common/Md5.h"

namespace velamen {
namespace {

// The width of one group in the answer body; every group after the first starts kGroupChars + 1
// characters after the one before, to step over its separator.
constexpr size_t kGroupChars = 10;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A "%" is decoded only when two hex digits follow it, so "%2F" becomes "/" while "%G1" and a
    // trailing "%" are copied through unchanged.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// "errno" as the service may write it: a number of any kind, or digits.
long ErrnoOf(const Json::Value& value) {
  // Each JSON type is tried in turn, and anything other than a string or a number counts as 0,
  // which DecodeAnswer treats as no error.
  if (value.isString()) return LeadingInteger(value.asString());
  if (value.isInt()) return value.asInt();
  if (value.isInt64() || value.isUInt64()) return static_cast<long>(value.asLargestInt());
  if (value.isDouble()) {
    const double real = value.asDouble();
    // NaN is the only value that differs from itself; it gives 0. Other doubles are clamped into
    // long's range before the cast, so the cast never overflows.
    if (real != real) return 0;
    return real >= LONG_MAX ? LONG_MAX : real <= LONG_MIN ? LONG_MIN : static_cast<long>(real);
  }
  return 0;
}

}  // namespace

std::wstring SignPayload(std::wstring_view payload, std::wstring_view key) {
  const std::string text = AnsiFromWide(payload);
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    // When no "&" is left, amp is npos and npos - start still reaches the end, so the last piece
    // is always kept. An empty payload gives one empty piece.
    const size_t amp = text.find('&', start);
    pieces.push_back(PercentDecode(std::string_view(text).substr(start, amp - start)));
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  // The sort removes any dependence on the order of the pieces: "b=2&a=1" with key K is hashed as
  // "a=1b=2K".
  std::sort(pieces.begin(), pieces.end());
  std::string joined;
  for (const std::string& piece : pieces) joined += piece;
  joined += AnsiFromWide(key);
  return DigestText(ComputeMd5(joined));
}

std::string DegroupBody(std::string_view body) {
  std::string joined;
  // A body of one group or less carries no whole group with its separator.
  if (body.size() <= kGroupChars) return joined;
  // A body of 23 characters gives starts 0, 11 and 22, which take 10, 10 and 1 characters; the
  // characters at 10 and 21 are the separators that are dropped.
  for (size_t start = 0; start < body.size(); start += kGroupChars + 1) {
    joined.append(body.substr(start, std::min(kGroupChars, body.size() - start)));
  }
  return joined;
}

long LeadingInteger(const std::string& text) {
  // strtol holds an overflowing text at LONG_MAX or LONG_MIN, which are
  // the 32-bit limits here.
  return std::strtol(text.c_str(), nullptr, 10);
}

long DecodeAnswer(std::string_view body, Json::Value* root) {
  if (body.empty()) return kEmptyAnswer;
  const std::string decoded = Base64Decode(DegroupBody(body));
  if (decoded.empty()) return kUndecodableAnswer;
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value parsed;
  // A text that is not valid JSON is rejected before its type or its errno is looked at.
  if (!reader->parse(decoded.data(), decoded.data() + decoded.size(), &parsed, nullptr)) return kInvalidJsonAnswer;
  if (!parsed.isObject()) return kAnswerNotObject;
  // The second argument points just past the five characters of "errno", which is the end pointer
  // this find overload expects.
  const Json::Value* error = parsed.find("errno", "errno" + 5);
  if (error != nullptr && !error->isNull()) {
    const long code = ErrnoOf(*error);
    // A missing or null errno, or one that reads as 0, lets the answer through; any other value is
    // returned as the result in place of 0.
    if (code != 0) return code;
  }
  *root = std::move(parsed);
  return 0;
}

}  // namespace velamen
