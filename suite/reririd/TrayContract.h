#pragma once
// Contract of the suite's resident tray process (Reririd.exe), shared by the
// tray and the programs that talk to it: its window class, the plug-in
// registrations it honours and the WM_COPYDATA request that asks it to load
// a registered plug-in.

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace velamen::tray {

inline constexpr wchar_t kTrayWindowClass[] = L"PelqorSentinelClass";
// Broadcast (registered message) when the tray process ends: on its menu's
// Exit, and when its window is closed (WM_CLOSE), which is how the suite's
// installer ends the tray and, through this broadcast, the program.
inline constexpr wchar_t kTrayExitMessage[] = L"RerIrid_Exit";

// Posted to the tray window by a suite program that switched a protection,
// so that the tray shows the new state: wParam kProtectionSwitchedParam,
// lParam the sender's code.
inline constexpr UINT kProtectionSwitchedMessage = 1046;
inline constexpr WPARAM kProtectionSwitchedParam = 1024;
inline constexpr LPARAM kPrivacyProgramSender = 7;

// HKLM\SOFTWARE\QorSafe\nmx\<plug-in name>: "StartType" (REG_DWORD, 1 = load
// on request) and "ImagePath" (REG_SZ, relative to the suite folder).
inline constexpr wchar_t kPluginRegistryRoot[] = L"SOFTWARE\\QorSafe\\nmx";
inline constexpr wchar_t kPluginStartTypeValue[] = L"StartType";
inline constexpr wchar_t kPluginImagePathValue[] = L"ImagePath";
inline constexpr DWORD kPluginStartOnRequest = 1;

// dwData of the request: the bytes "LPOL" read as a little-endian DWORD.
inline constexpr ULONG_PTR kLoadPluginSignature = 0x4C4F504C;
inline constexpr size_t kPluginNameChars = 120;

#pragma pack(push, 4)
struct LoadPluginRequest {
  DWORD size;                      // sizeof(LoadPluginRequest)
  wchar_t name[kPluginNameChars];  // zero-filled after the name
};
#pragma pack(pop)
static_assert(sizeof(LoadPluginRequest) == 244, "the request layout is fixed");

// What the tray answers to a request (the WM_COPYDATA result).
enum LoadPluginResult : LRESULT {
  kRequestRejected = 0,  // not a well-formed load request
  kPluginLoaded = 1,     // loaded now or already before
  kPluginNotRegistered = 2,
  kPluginLoadFailed = 3,  // registered, but missing, untrusted or not loadable
};

// The request for `name`, cut at kPluginNameChars - 1 characters.
inline LoadPluginRequest MakeLoadPluginRequest(const std::wstring& name) {
  LoadPluginRequest request;
  std::memset(&request, 0, sizeof(request));
  request.size = sizeof(request);
  const size_t chars = std::min(name.size(), kPluginNameChars - 1);
  std::memcpy(request.name, name.data(), chars * sizeof(wchar_t));
  return request;
}

}  // namespace velamen::tray
