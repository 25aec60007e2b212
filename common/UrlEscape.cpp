/*
 * Percent-encodes non-ASCII text. Each UTF-16 unit is converted to UTF-8 by hand, and each byte is
 * written as two hexadecimal digits.
 */
#include "common/UrlEscape.h"

namespace velamen {
namespace {

void AppendEscapedByte(std::wstring& out, unsigned byte) {
  constexpr wchar_t kHex[] = L"0123456789ABCDEF";
  out += L'%';
  out += kHex[(byte >> 4) & 0xF];
  out += kHex[byte & 0xF];
}

}  // namespace

std::wstring EscapeNonAscii(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (const wchar_t c : text) {
    const unsigned unit = static_cast<unsigned>(c) & 0xFFFF;
    if (unit < 0x80) {
      out += c;
    } else if (unit < 0x800) {
      // For example, U+00E9 gives bytes 0xC3 and 0xA9, written as "%C3%A9".
      AppendEscapedByte(out, 0xC0 | (unit >> 6));
      AppendEscapedByte(out, 0x80 | (unit & 0x3F));
    } else {
      AppendEscapedByte(out, 0xE0 | (unit >> 12));
      AppendEscapedByte(out, 0x80 | ((unit >> 6) & 0x3F));
      AppendEscapedByte(out, 0x80 | (unit & 0x3F));
    }
  }
  return out;
}

}  // namespace velamen
