#pragma once
// IUnknown for the engine's objects that answer one interface.
//   ComObject: reference counted, deleted on the last Release (its Derived
//     destructor is private or protected; objects are created with new and
//     handed out with their first reference).
//   UncountedComObject: lives on a stack or for the process; counting is
//     accepted and never frees it.

#include <unknwn.h>

namespace velamen::skinhost {

template <typename Interface, const GUID& kIid>
HRESULT QueryOneInterface(Interface* self, REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != kIid) return E_NOINTERFACE;
  *out = self;
  self->AddRef();
  return S_OK;
}

template <typename Derived, typename Interface, const GUID& kIid>
class ComObject : public Interface {
 public:
  HRESULT __stdcall QueryInterface(REFIID iid, void** out) override {
    return QueryOneInterface<Interface, kIid>(this, iid, out);
  }
  ULONG __stdcall AddRef() override { return ++refs_; }
  ULONG __stdcall Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }

 protected:
  ComObject() = default;
  ~ComObject() = default;

 private:
  ULONG refs_ = 1;
};

template <typename Interface, const GUID& kIid>
class UncountedComObject : public Interface {
 public:
  HRESULT __stdcall QueryInterface(REFIID iid, void** out) override {
    return QueryOneInterface<Interface, kIid>(this, iid, out);
  }
  ULONG __stdcall AddRef() override { return 2; }
  ULONG __stdcall Release() override { return 1; }

 protected:
  UncountedComObject() = default;
  ~UncountedComObject() = default;
};

}  // namespace velamen::skinhost
