/*
 * Converts between UTF-16 and the system ANSI code page (CP_ACP) in two steps: one call measures
 * the result, and a second converts into a buffer of exactly that size.
 */
#include "antitrack/AnsiText.h"

#include <windows.h>

namespace velamen {

std::string AnsiFromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int bytes = ::WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  // Empty input and a failed measuring call both give an empty string, so the caller sees the same
  // result for either.
  if (bytes <= 0) return {};
  std::string out(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, text.data(), length, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::wstring WideFromAnsi(std::string_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int chars = ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  if (chars <= 0) return {};
  std::wstring out(static_cast<size_t>(chars), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, out.data(), chars);
  return out;
}

}  // namespace velamen
