/*
 * Finds where browsers are installed by reading per-user and per-machine registry keys (App Paths,
 * Uninstall entries, vendor keys and the store-app repository) and accepting a candidate only
 * after PathExists confirms it on disk. FindBrowserPaths drives discovery through ReadAppPaths and
 * FindThroughUninstall, writing into the caller's BrowserInfo. The launch lookups write their
 * out-parameter only when they return true. Registry text is stripped of quotes, and for App Paths
 * also of semicolons, before any check.
 */
#include "antitrack/BrowserLookup.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "common/RegKey.h"
#include "common/RegistryValues.h"
#include "common/Wow64.h"

namespace velamen {
namespace {

struct RegistryPlace {
  HKEY root;
  const wchar_t* path;
};

// Searched in this order: the user's key, the machine's native view, then the machine's 32-bit
// view through WOW6432Node. Every path ends in a backslash so a subkey name can be appended
// directly.
const RegistryPlace kAppPathsRoots[] = {
    {HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"},
    {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"},
    {HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"},
};
const RegistryPlace kUninstallRoots[] = {
    {HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"},
    {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"},
    {HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"},
};

const wchar_t kAppPathsKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const wchar_t kFirefoxUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Firefox";
const wchar_t kEdgeFamily[] = L"Microsoft.MicrosoftEdge_8wekyb3d8bbwe";
const wchar_t kAppFamiliesKey[] =
    L"Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\CurrentVersion\\AppModel\\Repository\\Families";
const wchar_t kAppPackagesKey[] =
    L"Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\CurrentVersion\\AppModel\\Repository\\Packages";

// Longest App Paths default value the launch lookups accept, in bytes.
constexpr size_t kAppPathsValueBytes = 520;

// Drops every occurrence of any character in `characters`; for example `"C:\App\app.exe";` with
// the set `";` becomes `C:\App\app.exe`.
std::wstring WithoutCharacters(std::wstring text, const wchar_t* characters) {
  std::erase_if(text, [characters](wchar_t c) { return std::wcschr(characters, c) != nullptr; });
  return text;
}

// Both paths found under one root of App Paths (quotes and semicolons, as
// installers sometimes write them, removed).
void ReadAppPaths(const RegistryPlace& place, const std::wstring& executableName, BrowserInfo* info) {
  // Both fields are overwritten on every call, so each root replaces what the previous root left.
  // The `Path` value gives the folder and the unnamed default value gives the executable.
  const std::wstring key = place.path + executableName;
  info->folder = WithoutCharacters(ReadRegistryString(place.root, key, L"Path"), L"\";");
  info->executablePath = WithoutCharacters(ReadRegistryString(place.root, key, L""), L"\";");
}

// Keeps the first Uninstall InstallLocation that exists. It fills the folder and executable only
// where they are still empty, so values ReadAppPaths already set take precedence. It succeeds once
// the executable path exists.
bool FindThroughUninstall(const BrowserDef& row, BrowserInfo* info) {
  for (const RegistryPlace& place : kUninstallRoots) {
    const std::wstring location = ReadRegistryString(place.root, place.path + row.uninstallName, L"InstallLocation");
    if (location.empty() || !PathExists(location)) continue;
    if (info->folder.empty()) info->folder = location;
    if (info->executablePath.empty()) info->executablePath = location + L"\\" + row.executableName;
    if (!info->executablePath.empty() && PathExists(info->executablePath)) return true;
  }
  return false;
}

// The first existing path among a value read from the user's key, then the
// machine's.
bool FirstExisting(const wchar_t* key, const wchar_t* value, std::wstring* path) {
  // The user's key is tried before the machine's, and only double quotes are stripped.
  for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    const std::wstring candidate = WithoutCharacters(ReadRegistryString(root, key, value), L"\"");
    if (!candidate.empty() && PathExists(candidate)) {
      *path = candidate;
      return true;
    }
  }
  return false;
}

// A default value over kAppPathsValueBytes is rejected before it is read, as is one that cannot be
// queried. An empty value still returns true, so callers must reject it themselves.
bool ReadAppPathsDefault(HKEY root, const std::wstring& name, std::wstring* path) {
  RegKey key;
  if (key.Open(root, kAppPathsKey + name, KEY_QUERY_VALUE) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  DWORD bytes = 0;
  if (key.QueryValueInfo(L"", &type, &bytes) != ERROR_SUCCESS || bytes > kAppPathsValueBytes) return false;
  std::wstring text;
  if (key.ReadString(L"", &text) != ERROR_SUCCESS) return false;
  *path = WithoutCharacters(text, L"\"");
  return true;
}

}  // namespace

// Any readable attributes count, so a folder passes as well as a file.
bool PathExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// At each App Paths root, the pair read there is accepted when both paths exist. Otherwise, for a
// row with an uninstall name, all Uninstall roots are searched before moving to the next root. The
// Internet Explorer fallback applies only after every root misses, and a final miss clears both
// fields.
void FindBrowserPaths(const BrowserDef& row, const std::wstring& programFiles, BrowserInfo* info) {
  for (const RegistryPlace& place : kAppPathsRoots) {
    ReadAppPaths(place, row.executableName, info);
    if (!info->folder.empty() && !info->executablePath.empty() && PathExists(info->folder) &&
        PathExists(info->executablePath)) {
      return;
    }
    if (!row.uninstallName.empty() && FindThroughUninstall(row, info)) return;
  }
  if (row.bit == kInternetExplorer && !programFiles.empty()) {
    info->folder = programFiles + L"\\Internet Explorer";
    info->executablePath = info->folder + L"\\iexplore.exe";
    if (PathExists(info->executablePath)) return;
  }
  info->folder.clear();
  info->executablePath.clear();
}

// Every default value read is traced with its root label, even one that does not exist. An empty
// or missing path falls through to the next root.
bool AppPathsExecutable(const std::wstring& name, const TraceSink& trace, std::wstring* path) {
  static constexpr wchar_t kFunction[] = L"TS::Browser::GetAppPathFromRegistry";
  const struct {
    HKEY root;
    const wchar_t* label;
  } places[] = {{HKEY_LOCAL_MACHINE, L"app path HKLM: "}, {HKEY_CURRENT_USER, L"app path HKCU: "}};
  for (const auto& place : places) {
    std::wstring candidate;
    if (!ReadAppPathsDefault(place.root, name, &candidate)) continue;
    TraceLine(trace, kFunction, place.label + candidate);
    if (!candidate.empty() && PathExists(candidate)) {
      *path = candidate;
      return true;
    }
  }
  return false;
}

// Falls back from App Paths to the Firefox Uninstall key. Under WOW64 the 64-bit view is read
// before the default view of each root, HKLM before HKCU, so up to four locations are gathered,
// possibly duplicates. The first location whose firefox.exe exists wins.
bool FirefoxExecutable(const TraceSink& trace, std::wstring* path) {
  if (AppPathsExecutable(L"firefox.exe", trace, path)) return true;
  std::vector<std::wstring> locations;
  for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    std::vector<REGSAM> views;
    if (IsWow64()) views.push_back(KEY_WOW64_64KEY);
    views.push_back(0);
    for (const REGSAM view : views) {
      RegKey key;
      std::wstring location;
      if (key.Open(root, kFirefoxUninstallKey, KEY_READ | view) != ERROR_SUCCESS ||
          key.ReadString(L"InstallLocation", &location) != ERROR_SUCCESS || location.empty()) {
        continue;
      }
      ::CharLowerBuffW(location.data(), static_cast<DWORD>(location.size()));
      locations.push_back(std::move(location));
    }
  }
  for (const std::wstring& location : locations) {
    const std::wstring candidate = location + L"\\firefox.exe";
    if (PathExists(candidate)) {
      *path = candidate;
      return true;
    }
  }
  return false;
}

bool OperaFolder(std::wstring* folder) {
  return FirstExisting(L"SOFTWARE\\Opera Software", L"Last Stable Install Path", folder);
}

bool YandexExecutable(std::wstring* path) {
  return FirstExisting(L"SOFTWARE\\Yandex\\YandexBrowser", L"InstallerSuccessLaunchCmdLine", path);
}

// Picks the first package subkey whose Flags DWORD reads exactly 1. Flags starts at all ones, so a
// subkey that cannot be opened is skipped.
bool GetMicrosoftEdgePackageFullName(const TraceSink& trace, std::wstring* fullName) {
  static constexpr wchar_t kFunction[] = L"TS::Browser::GetMicrosoftEdgePackageFullName";
  const std::wstring family = std::wstring(kAppFamiliesKey) + L"\\" + kEdgeFamily;
  RegKey key;
  if (key.Open(HKEY_CURRENT_USER, family, KEY_READ) != ERROR_SUCCESS) {
    TraceLine(trace, kFunction, L"enumerate app family failed. " + family + L" ");
    return false;
  }
  for (const std::wstring& name : key.SubkeyNames()) {
    RegKey package;
    DWORD flags = static_cast<DWORD>(-1);
    if (package.Open(HKEY_CURRENT_USER, family + L"\\" + name, KEY_READ) == ERROR_SUCCESS) {
      (void)package.ReadDword(L"Flags", &flags);
    }
    if (flags == 1) {
      TraceLine(trace, kFunction, L"Get app full name " + name + L" ");
      *fullName = name;
      return true;
    }
  }
  return false;
}

// The executable is MicrosoftEdge.exe under the package's PackageRootFolder. Each failing step
// traces its reason before returning false.
bool GetMicrosoftEdgeInstallPath(const TraceSink& trace, std::wstring* path) {
  static constexpr wchar_t kFunction[] = L"TS::Browser::GetMicrosoftEdgeInstallPath";
  std::wstring fullName;
  if (!GetMicrosoftEdgePackageFullName(trace, &fullName)) return false;
  const std::wstring packageKey = std::wstring(kAppPackagesKey) + L"\\" + fullName;
  const std::wstring root = ReadRegistryString(HKEY_CURRENT_USER, packageKey, L"PackageRootFolder");
  if (root.empty()) {
    TraceLine(trace, kFunction, L"Cannot get PackageRootFolder from(" + packageKey + L") ");
    return false;
  }
  const std::wstring candidate = root + L"\\MicrosoftEdge.exe";
  if (!PathExists(candidate)) {
    TraceLine(trace, kFunction, L"Exec Path does not exist! " + candidate + L" ");
    return false;
  }
  *path = candidate;
  return true;
}

}  // namespace velamen
