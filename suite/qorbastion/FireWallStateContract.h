#pragma once
// What the program and the suite's firewall-state library (Qorbastion.dll)
// agree on: the export that makes the firewall-state object, and the
// object's operations by position in its table. The program uses positions
// 25, 26, 31, 32, 39 and 40 (after IUnknown's three); the positions between
// belong to operations of the suite it does not use, which this library does
// not offer: they answer E_NOTIMPL.

#include <windows.h>
#include <unknwn.h>

namespace velamen::bastion {

// {9EAA3C5B-F34E-4F1A-995F-26DB5EF19019}
inline constexpr GUID kIidFireWallState = {
    0x9eaa3c5b, 0xf34e, 0x4f1a, {0x99, 0x5f, 0x26, 0xdb, 0x5e, 0xf1, 0x90, 0x19}};

// The protection id positions 39 and 40 take for camera protection.
inline constexpr DWORD kCameraProtectionId = 24;

#define VELAMEN_FIREWALL_UNUSED(position) \
  virtual HRESULT __stdcall Unused##position() { return E_NOTIMPL; }

// Reference counted; the export's object comes with one reference. Switches
// answer non-zero on success; states are non-zero while on.
struct IFireWallState : IUnknown {
  VELAMEN_FIREWALL_UNUSED(3) VELAMEN_FIREWALL_UNUSED(4) VELAMEN_FIREWALL_UNUSED(5) VELAMEN_FIREWALL_UNUSED(6)
  VELAMEN_FIREWALL_UNUSED(7) VELAMEN_FIREWALL_UNUSED(8) VELAMEN_FIREWALL_UNUSED(9) VELAMEN_FIREWALL_UNUSED(10)
  VELAMEN_FIREWALL_UNUSED(11) VELAMEN_FIREWALL_UNUSED(12) VELAMEN_FIREWALL_UNUSED(13) VELAMEN_FIREWALL_UNUSED(14)
  VELAMEN_FIREWALL_UNUSED(15) VELAMEN_FIREWALL_UNUSED(16) VELAMEN_FIREWALL_UNUSED(17) VELAMEN_FIREWALL_UNUSED(18)
  VELAMEN_FIREWALL_UNUSED(19) VELAMEN_FIREWALL_UNUSED(20) VELAMEN_FIREWALL_UNUSED(21) VELAMEN_FIREWALL_UNUSED(22)
  VELAMEN_FIREWALL_UNUSED(23) VELAMEN_FIREWALL_UNUSED(24)
  virtual int __stdcall GetLanProtection() = 0;  // 25
  virtual int __stdcall GetNetProtection() = 0;  // 26
  VELAMEN_FIREWALL_UNUSED(27) VELAMEN_FIREWALL_UNUSED(28) VELAMEN_FIREWALL_UNUSED(29) VELAMEN_FIREWALL_UNUSED(30)
  // 31: `on` is 1 or 0. *restartNeeded becomes non-zero when switching on
  // had to install the LAN driver, which works only after Windows restarts.
  virtual int __stdcall SetLanProtection(int on, DWORD* restartNeeded) = 0;
  virtual int __stdcall SetNetProtection(int on) = 0;  // 32
  VELAMEN_FIREWALL_UNUSED(33) VELAMEN_FIREWALL_UNUSED(34) VELAMEN_FIREWALL_UNUSED(35) VELAMEN_FIREWALL_UNUSED(36)
  VELAMEN_FIREWALL_UNUSED(37) VELAMEN_FIREWALL_UNUSED(38)
  // 39 and 40: protections by id (kCameraProtectionId); other ids answer 0.
  // *state (may be null) receives the state after the switch.
  virtual int __stdcall GetProtectionById(DWORD id) = 0;
  virtual int __stdcall SetProtectionById(DWORD id, int on, DWORD* state) = 0;
};

#undef VELAMEN_FIREWALL_UNUSED

// "CreateFireWallState3": a new object, null on failure.
inline constexpr char kCreateFireWallStateExport[] = "CreateFireWallState3";
using CreateFireWallStateFn = IFireWallState*(__stdcall*)();

}  // namespace velamen::bastion
