/*
 * Derives suite component versions and checks requirement tables against them.
 * SuiteComponentVersion tries the update configuration in the registry first, then the file itself
 * by extension: the file version, or a theme's root "version" attribute. AllComponentsPass runs it
 * per row and compares through ParseComponentVersion, whose four 16-bit fields order field by
 * field.
 */
#include "suitelink/ComponentVersion.h"

#include <shlwapi.h>

#include "common/FileVersion.h"
#include "common/RegKey.h"
#include "common/VersionText.h"
#include "xml/XmlDocument.h"
#include "suitelink/SuitePaths.h"

namespace velamen {
namespace {


bool ExtensionIs(const std::wstring& path, const wchar_t* extension) {
  return ::lstrcmpiW(::PathFindExtensionW(path.c_str()), extension) == 0;
}

// Text after the last separator, e.g. "\sentinel\WardProxy.dll" gives "WardProxy.dll"; the whole
// path when there is none.
std::wstring FileName(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

ComponentVersion ParseComponentVersion(std::wstring_view text) noexcept {
  const VersionParts parts = ParseVersion(text);
  ComponentVersion version{};
  // Narrowing keeps the low 16 bits, so a field of 65537 becomes 1.
  for (size_t i = 0; i < version.size(); ++i) version[i] = static_cast<std::uint16_t>(parts[i]);
  return version;
}

bool VersionAtLeast(std::wstring_view version, std::wstring_view minimum) noexcept {
  // std::array compares field by field, so "1.10" ({1,10,0,0}) is at least "1.9" ({1,9,0,0}).
  return ParseComponentVersion(version) >= ParseComponentVersion(minimum);
}

std::wstring DeclaredThemeVersion(const std::wstring& path) {
  const std::optional<XmlDocument> document = XmlDocument::Load(path);
  if (!document) return {};
  return std::wstring(document->Root().Attribute(L"version").value_or(std::wstring_view()));
}

std::wstring SuiteComponentVersion(const std::wstring& suiteFolder, const std::wstring& relativePath) {
  RegKey key;
  std::wstring version;
  if (key.Open(HKEY_LOCAL_MACHINE, kUpdateConfigKey + FileName(relativePath), KEY_READ | KEY_WOW64_64KEY) ==
          ERROR_SUCCESS &&
      key.ReadString(L"ver", &version) == ERROR_SUCCESS && !version.empty()) {
    return version;
  }
  const std::wstring path = suiteFolder + relativePath;
  // The first matching extension decides: its file version or empty, never the XML route.
  for (const wchar_t* binary : {L".exe", L".nmx", L".dll", L".sys"}) {
    if (!ExtensionIs(path, binary)) continue;
    VS_FIXEDFILEINFO info{};
    return ReadFixedFileVersion(path.c_str(), &info) ? FormatFileVersion(info) : std::wstring();
  }
  if (ExtensionIs(path, L".ui") || ExtensionIs(path, L".xml")) return DeclaredThemeVersion(path);
  return {};
}

bool AllComponentsPass(const std::wstring& suiteFolder, std::span<const SuiteComponentRequirement> rows) {
  for (const SuiteComponentRequirement& row : rows) {
    const std::wstring version = SuiteComponentVersion(suiteFolder, row.relativePath);
    if (version.empty() || !VersionAtLeast(version, row.minimumVersion)) return false;
    // Checked after the version because a registry version can exist for a file that does not.
    if (row.mustExist && !::PathFileExistsW((suiteFolder + row.relativePath).c_str())) return false;
  }
  return true;
}

}  // namespace velamen
