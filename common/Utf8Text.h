#pragma once
// UTF-8, the encoding of JSON and of text written to pipes and files.

#include <string>
#include <string_view>

namespace velamen {

// Unpaired surrogates become U+FFFD rather than ending the text.
std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);

}  // namespace velamen
