#pragma once
// The operating system's real version, which GetVersionEx hides from
// programs without a matching manifest.

namespace velamen {

struct OsVersion {
  unsigned major = 0;
  unsigned minor = 0;
};

// Read once from RtlGetVersion; {0, 0} when it cannot be read.
OsVersion TrueOsVersion();

}  // namespace velamen
