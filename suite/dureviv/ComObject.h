#pragma once
// Reference counting and QueryInterface for the library's COM-style objects:
// an object answers IUnknown and its one interface identifier, and deletes
// itself on the last Release.

#include <windows.h>
#include <unknwn.h>

namespace velamen::dureviv {

template <typename Interface, const GUID& kIid>
class ComObject : public Interface {
 public:
  HRESULT __stdcall QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, kIid)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    *object = static_cast<Interface*>(this);
    return S_OK;
  }
  ULONG __stdcall AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }
  ULONG __stdcall Release() override {
    const LONG left = ::InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

 private:
  LONG references_ = 1;
};

}  // namespace velamen::dureviv
