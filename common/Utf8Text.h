#pragma once
// UTF-8, the encoding of JSON and of text written to pipes and files.

#include <optional>
#include <string>
#include <string_view>

namespace velamen {

// Unpaired surrogates and invalid byte sequences become U+FFFD rather than
// ending the text.
std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);

// For text that must come through unchanged: nothing when it holds an
// unpaired surrogate or an invalid byte sequence.
std::optional<std::string> StrictUtf8FromWide(std::wstring_view text);
std::optional<std::wstring> StrictWideFromUtf8(std::string_view text);

}  // namespace velamen
