#pragma once
// Versions of the suite's components, and tables of components a feature
// needs at a minimum version.

#include <windows.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velamen {

// Four unsigned 16-bit fields, read as "%hu.%hu.%hu.%hu" reads them: fields
// not present are 0, a field too large keeps its low 16 bits.
using ComponentVersion = std::array<std::uint16_t, 4>;
ComponentVersion ParseComponentVersion(std::wstring_view text) noexcept;
// True when `version` is at least `minimum`; the first differing field decides.
bool VersionAtLeast(std::wstring_view version, std::wstring_view minimum) noexcept;

// The version a theme or resource file declares on its root element
// ("version" attribute); empty when the file is missing, unreadable or
// declares none.
std::wstring DeclaredThemeVersion(const std::wstring& path);

// The version of a suite component (path relative to the suite folder,
// starting with a separator): the suite's update configuration first
// (HKLM "SOFTWARE\QorSafe\DizaDu\updatecfg\<file name>", value "ver", 64-bit
// view), else by extension: the file version of ".exe", ".nmx", ".dll" and
// ".sys" files, the declared version of ".ui" and ".xml" files. Empty when
// none can be read.
std::wstring SuiteComponentVersion(const std::wstring& suiteFolder, const std::wstring& relativePath);

struct SuiteComponentRequirement {
  const wchar_t* relativePath;
  const wchar_t* minimumVersion;
  bool mustExist;
};

// A row passes when the component's version is at least the minimum and,
// if it must exist, the file exists. True when every row passes.
bool AllComponentsPass(const std::wstring& suiteFolder, std::span<const SuiteComponentRequirement> rows);

}  // namespace velamen
