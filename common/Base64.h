#pragma once
// Base64 with the standard alphabet (RFC 4648) and "=" as the pad.
//
// The encoder breaks its text into lines of 76 characters: "\r\n" follows
// every complete line of 19 three-byte groups (the last one included), and
// the final partial group, padded with "=", follows the last full group
// directly. So "abc" gives "YWJj", 57 bytes give 76 characters and "\r\n",
// 60 bytes give those and 4 more characters. Names stored in the registry
// carry these breaks, so the rule must not change.
//
// The decoder skips every character outside the alphabet (line breaks, "=",
// anything else) and stops at a zero character.

#include <cstddef>
#include <string>
#include <string_view>

namespace velamen {

// Length of the encoder's text for `size` bytes (no terminator counted).
std::size_t Base64EncodedLength(std::size_t size) noexcept;

// Writes the text for `size` bytes of `data` to `out` without a terminator.
// *length receives the length of the text. When `capacity` is smaller than
// that (or a pointer is missing), nothing is written and the answer is false.
[[nodiscard]] bool Base64Encode(const void* data, std::size_t size, char* out, std::size_t capacity,
                                std::size_t* length) noexcept;
std::string Base64Encode(std::string_view bytes);

// Decodes `text` into `out`: every four significant characters give three
// bytes, a final shorter group the whole bytes its bits cover. *length
// receives the number of bytes the text decodes to. When that exceeds
// `capacity`, the first `capacity` bytes are written and the answer is false.
[[nodiscard]] bool Base64Decode(std::string_view text, void* out, std::size_t capacity,
                                std::size_t* length) noexcept;
std::string Base64Decode(std::string_view text);

}  // namespace velamen
