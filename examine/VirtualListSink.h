#pragma once
// What a window that shows a virtual list implements for the UI host: the
// event sink of the list's rows and the source that fills them, as one
// object. Its owner (a page's list, a dialog) lets go of the list before it
// goes, so references are not counted.

#include "suite/skinhost/SkinHost.h"

namespace velamen {

class CVirtualListSink : public ISiteEvents, public IVirtualRowSource {
 public:
  HRESULT __stdcall QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == DIID_Isite_events) {
      *out = static_cast<ISiteEvents*>(this);
    } else if (iid == IID_IVirtualRowSource) {
      *out = static_cast<IVirtualRowSource*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  ULONG __stdcall AddRef() override { return 1; }
  ULONG __stdcall Release() override { return 1; }

 protected:
  CVirtualListSink() = default;
  ~CVirtualListSink() = default;
};

}  // namespace velamen
