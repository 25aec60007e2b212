#pragma once
// The event sink every skinned window implements (DIID_Isite_events). The
// window object owns its own lifetime: connections hold it only while the
// window lives (CSiteUIBase drops them first), so counting is not needed.

#include "suite/skinhost/SkinHost.h"

namespace velamen {

class SiteEventSink : public ISiteEvents {
 public:
  HRESULT __stdcall QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = (iid == IID_IUnknown || iid == DIID_Isite_events) ? static_cast<ISiteEvents*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG __stdcall AddRef() override { return 1; }
  ULONG __stdcall Release() override { return 1; }

 protected:
  SiteEventSink() = default;
  ~SiteEventSink() = default;
};

}  // namespace velamen
