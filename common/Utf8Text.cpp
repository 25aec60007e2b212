/*
 * Converts between UTF-16 and UTF-8 with the Windows conversion functions. Each direction asks
 * once for the size and once to convert. The public pairs differ only in whether invalid input
 * counts as an error.
 */
#include "common/Utf8Text.h"

#include <windows.h>

namespace velamen {
namespace {

std::optional<std::string> ToUtf8(std::wstring_view text, DWORD flags) {
  // Empty input answers empty directly, because the conversion functions treat a zero length as an
  // error. The length is passed explicitly, so no terminator is written and embedded nulls are
  // converted.
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  const int needed = ::WideCharToMultiByte(CP_UTF8, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
  // With the invalid-characters flag, bad input makes the size query answer 0, which becomes
  // nullopt.
  if (needed <= 0) return std::nullopt;
  std::string result(static_cast<size_t>(needed), '\0');
  ::WideCharToMultiByte(CP_UTF8, flags, text.data(), length, result.data(), needed, nullptr, nullptr);
  return result;
}

std::optional<std::wstring> FromUtf8(std::string_view text, DWORD flags) {
  if (text.empty()) return std::wstring();
  const int length = static_cast<int>(text.size());
  const int needed = ::MultiByteToWideChar(CP_UTF8, flags, text.data(), length, nullptr, 0);
  if (needed <= 0) return std::nullopt;
  std::wstring result(static_cast<size_t>(needed), L'\0');
  ::MultiByteToWideChar(CP_UTF8, flags, text.data(), length, result.data(), needed);
  return result;
}

}  // namespace

std::string Utf8FromWide(std::wstring_view text) { return ToUtf8(text, 0).value_or(std::string()); }

std::wstring WideFromUtf8(std::string_view text) { return FromUtf8(text, 0).value_or(std::wstring()); }

std::optional<std::string> StrictUtf8FromWide(std::wstring_view text) { return ToUtf8(text, WC_ERR_INVALID_CHARS); }

std::optional<std::wstring> StrictWideFromUtf8(std::string_view text) {
  return FromUtf8(text, MB_ERR_INVALID_CHARS);
}

}  // namespace velamen
