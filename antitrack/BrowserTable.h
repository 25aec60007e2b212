#pragma once
// The eight browsers anti-tracking knows: how each is found, which extension
// it needs and where that extension lives.

#include <map>
#include <string>

#include "antitrack/BrowserTypes.h"

namespace velamen {

enum class ExtensionKind {
  kExtensionFolder = 1,  // a Chromium-style extension folder with manifest.json
  kAddonPackage = 2,     // a Firefox add-on package (.xpi) in a profile
  kNone = 3,             // nothing to install; only the browser's version matters
};

struct BrowserDef {
  BrowserBit bit = 0;
  ExtensionKind kind = ExtensionKind::kNone;
  std::wstring executableName;
  std::wstring uninstallName;  // empty: not looked up under Uninstall
  std::wstring requiredVersion;
  std::wstring extensionFolder1;
  std::wstring extensionFolder2;
  bool supported = true;
};

// The per-user folders the extension folders lie in, without a trailing
// backslash.
struct UserDataFolders {
  std::wstring localAppData;
  std::wstring roamingAppData;
};

using BrowserTable = std::map<BrowserBit, BrowserDef>;

BrowserTable BuildBrowserTable(const UserDataFolders& folders, bool yandexSupported);

// Yandex is supported from major version 38 on, as its "pv" value says
// (HKEY_CURRENT_USER first, then HKEY_LOCAL_MACHINE).
bool IsYandexSupported();

}  // namespace velamen
