#pragma once
// Contract of the signature service in QorNetBase.dll, shared by the library
// and its callers. Both entry points are exported by name, __stdcall.
//
// Verdicts: 1 the file is the suite's own, 3 the file carries a suite name
// but not the suite's content, 4 signed by a trusted third party, -1 no
// verdict. Callers trust a verified file unless its verdict is 3 or -1.

#include <windows.h>
#include <unknwn.h>

namespace velamen::netbase {

constexpr int kVerdictNone = -1;
constexpr int kVerdictSuite = 1;
constexpr int kVerdictNameMismatch = 3;
constexpr int kVerdictThirdParty = 4;

// BOOL VerifyFileSignature(path, verdict): nonzero when the file could be
// examined; the verdict is written in every case.
constexpr char kVerifyFileSignatureExport[] = "VerifyFileSignature";
using VerifyFileSignatureFn = BOOL(WINAPI*)(const wchar_t* path, int* verdict);

// HRESULT CreateFileVerifier(verifier): a new verifier with one reference.
constexpr char kCreateFileVerifierExport[] = "CreateFileVerifier";

// Signer attributes a verifier reports after a successful Verify. Each is a
// bit field; only the nibbles named here carry meaning.
constexpr ULONG kAttributeRevocation = 3;   // bits 8-11: 3 = the file is not the signer's
constexpr ULONG kAttributeSigner = 4;       // bits 12-15: 2 or 3 = signed by the suite's maker
constexpr ULONG kAttributeCountersign = 5;  // bits 16-19: 3 = signed by a trusted third party

struct IFileVerifier : IUnknown {
  // S_OK when the file was examined; a failure means "not verified".
  virtual HRESULT STDMETHODCALLTYPE Verify(const wchar_t* path) = 0;
  // The attribute's value for the last verified file; 0 when unknown.
  virtual HRESULT STDMETHODCALLTYPE GetSignerAttribute(ULONG attribute, ULONG* value) = 0;
};
using CreateFileVerifierFn = HRESULT(WINAPI*)(IFileVerifier** verifier);

}  // namespace velamen::netbase
