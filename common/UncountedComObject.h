#pragma once
// A COM object whose owner keeps it for longer than anything it hands the
// object to, and takes it back (disconnects or detaches it) before it goes:
// references are not counted. Answers for IUnknown and its one interface.

#include <unknwn.h>

namespace velamen {

template <class Interface, const IID& kInterfaceId>
class UncountedComObject : public Interface {
 public:
  HRESULT __stdcall QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = (iid == IID_IUnknown || iid == kInterfaceId) ? static_cast<Interface*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG __stdcall AddRef() override { return 1; }
  ULONG __stdcall Release() override { return 1; }

 protected:
  UncountedComObject() = default;
  ~UncountedComObject() = default;
};

}  // namespace velamen
