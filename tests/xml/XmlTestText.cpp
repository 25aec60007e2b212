/*
 * Builds the byte images of wide test text, either as UTF-16 in either byte order, optionally led
 * by a byte order mark, or in a Windows code page.
 */
#include "tests/xml/XmlTestText.h"

namespace velamen::test {
namespace {

std::string Utf16Bytes(std::wstring_view text, ByteOrderMark mark, bool bigEndian) {
  std::string bytes;
  const auto put = [&](wchar_t unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    // Each 16-bit unit becomes two bytes: L'A' (0x0041) gives 41 00 little-endian and 00 41
    // big-endian.
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  };
  if (mark == ByteOrderMark::kWith) put(L'\xFEFF');
  for (wchar_t unit : text) put(unit);
  return bytes;
}

}  // namespace

std::string Utf16LeBytes(std::wstring_view text, ByteOrderMark mark) { return Utf16Bytes(text, mark, false); }

std::string Utf16BeBytes(std::wstring_view text, ByteOrderMark mark) { return Utf16Bytes(text, mark, true); }

std::string CodePageBytes(std::wstring_view text, UINT codePage) {
  const int length = static_cast<int>(text.size());
  // The first call, with no buffer, answers the byte count; passing the explicit length keeps a
  // terminator out of the result.
  const int needed = ::WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(needed), '\0');
  ::WideCharToMultiByte(codePage, 0, text.data(), length, bytes.data(), needed, nullptr, nullptr);
  return bytes;
}

}  // namespace velamen::test
