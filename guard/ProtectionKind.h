#pragma once
// The intrusion protections the program reads and switches, and the raw
// state it reads for each.

namespace velamen {

enum ProtectionKind : int {
  kNetworkProtection = 0,
  kCameraProtection = 3,
  kLanProtection = 4,
};

// RawState answers.
inline constexpr int kProtectionOn = 0;
inline constexpr int kProtectionOff = 1;
inline constexpr int kProtectionUnsupported = -1;  // the protection's row is not shown

}  // namespace velamen
