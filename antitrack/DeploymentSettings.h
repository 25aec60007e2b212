#pragma once
// Settings that belong to a deployment rather than to the program: the cloud
// configuration service's host, the Firefox add-on's identifier and the hosts
// of the browsers' add-on sites. Each is a REG_SZ value under
// the program's settings key (kProgramSettingsKey, under HKEY_LOCAL_MACHINE);
// a missing or empty value means the built-in default. Read afresh at each use.

#include <string>

namespace velamen {

inline constexpr wchar_t kCloudHostValue[] = L"CloudServiceHost";
inline constexpr wchar_t kFirefoxAddonIdValue[] = L"FirefoxAddonId";
inline constexpr wchar_t kOperaAddonsHostValue[] = L"OperaAddonsHost";
inline constexpr wchar_t kFirefoxAddonsHostValue[] = L"FirefoxAddonsHost";
inline constexpr wchar_t kEdgeAddonsHostValue[] = L"EdgeAddonsHost";

// A host name, optionally with ":port". No built-in default: the program
// asks the cloud only where the deployment names the service, so that a
// machine without it (a test machine, an offline installation) sends nothing.
std::wstring CloudServiceHost();
std::wstring FirefoxAddonId();
std::wstring OperaAddonsHost();
std::wstring FirefoxAddonsHost();
std::wstring EdgeAddonsHost();

}  // namespace velamen
