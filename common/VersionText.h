#pragma once
// Version strings of four dot-separated numbers ("1.2.3.4"): reading,
// writing and comparing them. Pure text work, no system calls.

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velamen {

using VersionParts = std::array<std::uint32_t, 4>;

// Reads up to four unsigned numbers separated by dots, as "%u.%u.%u.%u"
// does: blanks before a number are skipped, reading stops at the first part
// that is not a run of digits (signs included), and the parts not read are 0.
// A part too large for 32 bits is held at the largest 32-bit value.
VersionParts ParseVersion(std::wstring_view text) noexcept;

// Answers `left op right` for op "<", "<=", ">", ">=", "=" or "!=". Parts are
// compared as numbers from the left, so "1.10" > "1.9" and "1.2" = "1.2.0.0".
// A null text or any other operator (such as "==") answers false.
bool CompareVersions(const wchar_t* left, const wchar_t* right, const wchar_t* op) noexcept;

// The file version of a version resource as "major.minor.build.revision".
std::wstring FormatFileVersion(const VS_FIXEDFILEINFO& info);

}  // namespace velamen
