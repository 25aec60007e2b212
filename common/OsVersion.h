#pragma once
// The operating-system version as the program understands it: the highest of
// what GetVersionExW, RtlGetVersion and the kernel file's version resource
// report (see common/OsVersionRule.h). Computed once per process, on first
// use; safe to call from any thread.

#include <windows.h>

namespace velamen {

struct EffectiveOsVersion {
  OSVERSIONINFOEXW record;
  bool kernelOverride;  // the kernel file raised major, minor and build
};

const EffectiveOsVersion& GetEffectiveOsVersion() noexcept;
// The effective record; the program reads major, minor, build and platform.
const OSVERSIONINFOEXW& GetOsVersion() noexcept;

// The fixed version block of the kernel file (ntoskrnl.exe), read as data
// from the native system folder: a 32-bit process reaches it through
// "SysNative". False when it cannot be read.
bool ReadKernelFileVersion(VS_FIXEDFILEINFO* info);

bool IsVersion5_2() noexcept;     // Windows XP x64 / Server 2003
bool IsVistaOrLater() noexcept;   // major 6 or more
bool IsWin10OrLater() noexcept;   // major 10 or more

}  // namespace velamen
