#pragma once
// Conversions at the edges where the suite keeps text in the system's ANSI
// code page (trusted sites, tracker names, query addresses).

#include <string>
#include <string_view>

namespace velamen {

std::string AnsiFromWide(std::wstring_view text);
std::wstring WideFromAnsi(std::string_view text);

}  // namespace velamen
