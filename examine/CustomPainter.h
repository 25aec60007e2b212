#pragma once
// A painter of custom-drawn elements (kind "custom") that its owner keeps
// for longer than the elements it paints: references are not counted, and
// the owner detaches it (SetPainter(null)) before it goes.

#include "suite/skinhost/SkinHost.h"

namespace velamen {

class CCustomPainter : public ICustomPaint {
 public:
  HRESULT __stdcall QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = (iid == IID_IUnknown || iid == IID_ICustomPaint) ? static_cast<ICustomPaint*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG __stdcall AddRef() override { return 1; }
  ULONG __stdcall Release() override { return 1; }

 protected:
  CCustomPainter() = default;
  ~CCustomPainter() = default;
};

}  // namespace velamen
