/*
 * Reads the deployment's registry settings. Each goes through one helper that falls back to a
 * built-in default when the value is missing or empty.
 */
#include "antitrack/DeploymentSettings.h"

#include <windows.h>

#include "common/RegistryValues.h"
#include "suitelink/SuitePaths.h"

namespace velamen {
namespace {

std::wstring Setting(const wchar_t* name, const wchar_t* defaultValue) {
  std::wstring value = ReadRegistryString(HKEY_LOCAL_MACHINE, kProgramSettingsKey, name);
  return value.empty() ? defaultValue : value;
}

}  // namespace

// With the empty default, CHttpTaskAntiTrack::GetBaseUrl is empty, so StartQuery returns
// E_INVALIDARG and sends no request.
std::wstring CloudServiceHost() { return Setting(kCloudHostValue, L""); }
std::wstring FirefoxAddonId() { return Setting(kFirefoxAddonIdValue, L"internet-protection@qorsafe.com"); }
std::wstring OperaAddonsHost() { return Setting(kOperaAddonsHostValue, L"addons.opera.com"); }
std::wstring FirefoxAddonsHost() { return Setting(kFirefoxAddonsHostValue, L"addons.mozilla.org"); }
std::wstring EdgeAddonsHost() { return Setting(kEdgeAddonsHostValue, L"microsoftedge.microsoft.com"); }

}  // namespace velamen
