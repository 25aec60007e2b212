#pragma once
// Turns the bytes of a whole XML file into UTF-16 text, or refuses them.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace velamen {

// How the bytes are read, first rule that applies:
// - a byte order mark (UTF-8, UTF-16 LE or BE) decides, whatever the
//   declaration says;
// - without one, a zero byte among the first two means UTF-16 in the order
//   the zero shows (a document starts with '<' or white space, both ASCII);
// - otherwise the encoding named by the XML declaration, converted with the
//   matching Windows code page; a declaration that names UTF-16 although the
//   bytes are 8-bit is read as UTF-8, which is what such files really hold;
// - with no encoding declared: UTF-8 when the bytes are valid UTF-8, else
//   `ansiCodePage` (the system's ANSI code page in production).
// Answers nothing for: an unknown or uninstalled encoding name, bytes invalid
// in the chosen encoding, UTF-16 of odd length or with unpaired surrogates,
// and characters XML forbids (control characters other than tab, line feed
// and carriage return; U+FFFE and U+FFFF). A leading byte order mark is not
// part of the returned text.
std::optional<std::wstring> DecodeXmlText(std::string_view bytes, UINT ansiCodePage);

// The Windows code page for an encoding name as XML declarations spell it
// ("utf-8", "GB2312", "windows-1252", "cp936"...), compared without regard to
// case; 0 when the name is unknown.
UINT CodePageForEncodingName(std::string_view name) noexcept;

}  // namespace velamen
