#pragma once
// How the effective system version is chosen from what the system reports.
// The version functions report less than the truth to programs that the
// compatibility layer treats as old, and a 32-bit program on 64-bit Windows
// may be shimmed further; the kernel file's own version resource is the one
// source that no shim rewrites. Pure decisions on version records, so every
// case can be tried without the machine.

#include <windows.h>

namespace velamen {

// major × 10 + minor: the order in which two system versions are compared.
DWORD OsVersionRank(DWORD major, DWORD minor) noexcept;

// Replaces `record` with `other` when `other` ranks higher. Answers whether
// it did.
bool TakeNewerOsVersion(OSVERSIONINFOEXW& record, const OSVERSIONINFOEXW& other) noexcept;

// When the kernel's product version ranks higher than `record`, takes its
// major, minor and build (the high word of the least significant part) into
// `record` and answers true: the kernel overrode the record.
bool ApplyKernelVersion(OSVERSIONINFOEXW& record, const VS_FIXEDFILEINFO& kernel) noexcept;

}  // namespace velamen
