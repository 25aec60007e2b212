#pragma once
// Reading the version of an installed browser extension: a Chromium-style
// extension folder's manifest.json, or the manifest inside a Firefox add-on
// package (a ZIP archive).

#include <string>
#include <string_view>
#include <vector>

#include "antitrack/BrowserTable.h"

namespace velamen {

// Packages this large or larger are not opened.
inline constexpr size_t kMaxAddonPackageBytes = 5 * 1024 * 1024;

// The manifest's "version" when the root is an object and it is a string;
// empty otherwise (not JSON, no version, another type).
std::wstring VersionFromManifest(std::string_view json);

// The bytes of the archive entry `entryName` (compared without case), or
// empty when the archive cannot be read or has no such entry.
bool ReadArchiveEntry(const std::string& archive, const char* entryName, std::string* entry);

// The version the extension at `path` declares; empty when there is none.
// kExtensionFolder: `path` is manifest.json. kAddonPackage: `path` is the
// .xpi package, read only when smaller than kMaxAddonPackageBytes.
std::wstring ReadExtensionVersion(ExtensionKind kind, const std::wstring& path);

// The subfolders of `folder` (no reparse points), in enumeration order, each
// as folder + name with "\" turned into "/" and A-Z lower-cased.
std::vector<std::wstring> ListSubfolders(std::wstring folder);

}  // namespace velamen
