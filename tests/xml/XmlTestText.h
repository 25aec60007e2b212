#pragma once
// Byte images of test documents in the encodings the reader accepts.

#include <windows.h>

#include <string>
#include <string_view>

namespace velamen::test {

enum class ByteOrderMark { kWithout, kWith };

std::string Utf16LeBytes(std::wstring_view text, ByteOrderMark mark = ByteOrderMark::kWithout);
std::string Utf16BeBytes(std::wstring_view text, ByteOrderMark mark = ByteOrderMark::kWithout);
// Through WideCharToMultiByte; the text must be representable in codePage.
std::string CodePageBytes(std::wstring_view text, UINT codePage);

}  // namespace velamen::test
