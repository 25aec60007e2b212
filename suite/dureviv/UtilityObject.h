#pragma once
// The suite utility object: a suite program calls Init when it starts and
// Uninit before it ends. Init records the start of the run (in the object and
// as "LastStart" under HKCU\Software\QorSafe\Usage); Uninit adds the run's
// length in seconds as "LastRunSeconds". Both are idempotent.

#include "suite/dureviv/ComObject.h"
#include "suite/dureviv/DurevivContract.h"

namespace velamen::dureviv {

class UtilityObject final : public ComObject<IUtility, kIidUtility> {
 public:
  HRESULT __stdcall GetStartTime(FILETIME* start) override;
  HRESULT __stdcall Init() override;
  HRESULT __stdcall Uninit() override;

 private:
  ULONGLONG start_ = 0;  // FILETIME ticks; 0 until Init
  bool running_ = false;
};

}  // namespace velamen::dureviv
