// QorNetBase.dll: the suite's network library. The transfer entries are
// libcurl's own easy interface, exported by ordinal (see QorNetBase.def);
// this file adds the signature service.

#include <windows.h>

#include <atomic>
#include <new>

#include "suite/qornetbase/CatalogVerification.h"
#include "suite/qornetbase/SignatureService.h"

namespace velamen::netbase {
namespace {

// A verifier keeps only the verdict of its last Verify call, which GetSignerAttribute translates;
// QueryInterface answers IUnknown only.
class FileVerifier final : public IFileVerifier {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (iid != IID_IUnknown) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    *out = static_cast<IUnknown*>(this);
    return S_OK;
  }
  // The counter is atomic so references may be added and released on different threads; it starts
  // at the one reference CreateFileVerifier hands out.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE Verify(const wchar_t* path) override {
    if (path == nullptr) return E_INVALIDARG;
    // Any failure to examine the file, not only a missing one, is reported as
    // ERROR_FILE_NOT_FOUND, with verdict_ then kVerdictNone.
    return VerifyAgainstCatalog(path, &verdict_) ? S_OK : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }

  // The catalog's verdicts expressed in the signer attributes callers read.
  HRESULT STDMETHODCALLTYPE GetSignerAttribute(ULONG attribute, ULONG* value) override {
    if (value == nullptr) return E_POINTER;
    *value = 0;
    // A suite file reports 2 in bits 12-15 of the signer attribute, 0x2000; a name mismatch
    // reports 3 in bits 8-11, 0x300; every other attribute and verdict pair stays 0.
    if (attribute == kAttributeSigner && verdict_ == kVerdictSuite) *value = 2u << 12;
    if (attribute == kAttributeRevocation && verdict_ == kVerdictNameMismatch) *value = 3u << 8;
    return S_OK;
  }

 private:
  std::atomic<ULONG> references_{1};
  int verdict_ = kVerdictNone;
};

}  // namespace
}  // namespace velamen::netbase

extern "C" __declspec(dllexport) BOOL WINAPI VerifyFileSignature(const wchar_t* path, int* verdict) {
  int ignored = 0;
  // A null verdict pointer is replaced by a local so the call still reports whether the file could
  // be examined.
  if (verdict == nullptr) verdict = &ignored;
  *verdict = velamen::netbase::kVerdictNone;
  // A null path fails with the verdict already set to kVerdictNone.
  return path != nullptr && velamen::netbase::VerifyAgainstCatalog(path, verdict);
}

extern "C" __declspec(dllexport) HRESULT WINAPI CreateFileVerifier(velamen::netbase::IFileVerifier** verifier) {
  if (verifier == nullptr) return E_POINTER;
  *verifier = new (std::nothrow) velamen::netbase::FileVerifier();
  // On allocation failure *verifier is left null.
  return *verifier != nullptr ? S_OK : E_OUTOFMEMORY;
}
