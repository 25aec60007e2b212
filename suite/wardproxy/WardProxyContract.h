#pragma once
// What the program and the suite's browser-extension library (WardProxy.dll
// in the suite's "sentinel" folder) agree on: the native-messaging host the
// extension talks to, where its manifests lie, and the repair export.

#include <windows.h>

namespace velamen::wardproxy {

// The host name the extension connects to, in every browser.
inline constexpr wchar_t kNativeHostName[] = L"com.google.chrome.vantowl";

// Under HKEY_LOCAL_MACHINE: hosts key + "\" + host name, default value = the
// manifest's full path.
inline constexpr wchar_t kChromiumHostsKey[] = L"SOFTWARE\\Google\\Chrome\\NativeMessagingHosts";
inline constexpr wchar_t kFirefoxHostsKey[] = L"SOFTWARE\\Mozilla\\NativeMessagingHosts";

// Relative to the suite folder.
inline constexpr wchar_t kLibraryPath[] = L"sentinel\\WardProxy.dll";
inline constexpr wchar_t kChromiumManifestPath[] = L"sentinel\\chrome\\manifest.json";
inline constexpr wchar_t kFirefoxManifestPath[] = L"sentinel\\chrome\\manifest_firefox.json";

// "RepairChromePlugin"(hosts): registers the manifests of the hosts named by
// the mask again (1 the Chromium host, 2 the Firefox host), in both registry
// views on 64-bit Windows. S_OK, or a negative status when a manifest is
// missing or could not be registered.
inline constexpr char kRepairChromePluginExport[] = "RepairChromePlugin";
using RepairChromePluginFn = LONG(__stdcall*)(LONG hosts);
inline constexpr LONG kRepairChromiumHost = 1;
inline constexpr LONG kRepairFirefoxHost = 2;

}  // namespace velamen::wardproxy
