#pragma once
// Escaping of non-ASCII text for URLs as the URL history stores them.

#include <string>
#include <string_view>

namespace velamen {

// Characters below 128 stay as they are (spaces and "%" included); every
// other UTF-16 unit becomes its UTF-8 bytes written as "%XX" with upper-case
// hexadecimal digits: two bytes up to U+07FF, three from U+0800. Surrogate
// halves are encoded one by one as three-byte forms, not joined into one
// four-byte character.
std::wstring EscapeNonAscii(std::wstring_view text);

}  // namespace velamen
