#pragma once
// The console program's output encoding: UTF-8 for pipes, files and JSON.

#include <string>
#include <string_view>

namespace velamen {

// Unpaired surrogates become U+FFFD rather than ending the text.
std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);

}  // namespace velamen
