/*
 * Compares version pairs by rank. Copies a higher-ranked record or kernel product version into the
 * effective record, and leaves it unchanged on equal or lower rank.
 */
#include "common/OsVersionRule.h"

namespace velamen {

// Windows 6.1 ranks 61 and 10.0 ranks 100, so 10.0 outranks 6.3 at 63.
DWORD OsVersionRank(DWORD major, DWORD minor) noexcept { return major * 10 + minor; }

bool TakeNewerOsVersion(OSVERSIONINFOEXW& record, const OSVERSIONINFOEXW& other) noexcept {
  if (OsVersionRank(other.dwMajorVersion, other.dwMinorVersion) <=
      OsVersionRank(record.dwMajorVersion, record.dwMinorVersion)) {
    return false;
  }
  record = other;
  return true;
}

bool ApplyKernelVersion(OSVERSIONINFOEXW& record, const VS_FIXEDFILEINFO& kernel) noexcept {
  const DWORD major = HIWORD(kernel.dwProductVersionMS);
  const DWORD minor = LOWORD(kernel.dwProductVersionMS);
  if (OsVersionRank(record.dwMajorVersion, record.dwMinorVersion) >= OsVersionRank(major, minor)) return false;
  record.dwMajorVersion = major;
  record.dwMinorVersion = minor;
  record.dwBuildNumber = HIWORD(kernel.dwProductVersionLS);
  return true;
}

}  // namespace velamen
