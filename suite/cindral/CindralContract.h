#pragma once
// What the program and the suite's driver control library (cindral.dll)
// agree on: the one export the uninstall run calls, and the service name
// under which the file-privacy driver is installed.

namespace velamen::cindral {

// "cindral_onekey_close": stops the file-privacy driver and removes its
// service. No arguments; non-zero when no driver service is left.
inline constexpr char kOneKeyCloseExport[] = "cindral_onekey_close";
using OneKeyCloseFn = int(__stdcall*)();

inline constexpr wchar_t kDriverServiceName[] = L"Qorcindral";

}  // namespace velamen::cindral
