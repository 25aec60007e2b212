#pragma once
// The firewall-state object. The protections' states live in the registry
// (HKEY_LOCAL_MACHINE\SOFTWARE\QorSafe\Qorbastion, REG_DWORD "NetProtection",
// "LanProtection", "CameraProtection"; missing means off), so every object in
// every process sees the same state and it survives restarts.

#include "suite/qorbastion/FireWallStateContract.h"

namespace velamen::bastion {

class FireWallState final : public IFireWallState {
 public:
  FireWallState() = default;
  FireWallState(const FireWallState&) = delete;
  FireWallState& operator=(const FireWallState&) = delete;

  HRESULT __stdcall QueryInterface(REFIID iid, void** object) override;
  ULONG __stdcall AddRef() override;
  ULONG __stdcall Release() override;

  int __stdcall GetLanProtection() override;
  int __stdcall GetNetProtection() override;
  int __stdcall SetLanProtection(int on, DWORD* restartNeeded) override;
  int __stdcall SetNetProtection(int on) override;
  int __stdcall GetProtectionById(DWORD id) override;
  int __stdcall SetProtectionById(DWORD id, int on, DWORD* state) override;

 private:
  ~FireWallState() = default;

  LONG references_ = 1;
};

}  // namespace velamen::bastion
