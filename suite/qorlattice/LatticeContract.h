#pragma once
// What the program and the suite's web-protection library (Qorlattice.dll)
// agree on, and where the library keeps what it knows about LAN protection.
// The firewall-state library (Qorbastion.dll) records the LAN driver's
// installation in the same key.

#include <windows.h>

namespace velamen::lattice {

// "IsSupported": non-zero when LAN protection can run on this machine.
// "IsDrvInstall": non-zero once the LAN protection driver is installed.
// Neither takes arguments.
inline constexpr char kIsSupportedExport[] = "IsSupported";
inline constexpr char kIsDrvInstallExport[] = "IsDrvInstall";
using IsSupportedFn = int(__stdcall*)();
using IsDrvInstallFn = int(__stdcall*)();

// HKEY_LOCAL_MACHINE. "Supported" (REG_DWORD): 0 where LAN protection cannot
// run; a missing value means it can. "DrvInstall" (REG_DWORD): non-zero once
// the driver is installed; missing means not installed.
inline constexpr wchar_t kLatticeKey[] = L"SOFTWARE\\QorSafe\\Qorlattice";
inline constexpr wchar_t kSupportedValue[] = L"Supported";
inline constexpr wchar_t kDriverInstalledValue[] = L"DrvInstall";

}  // namespace velamen::lattice
