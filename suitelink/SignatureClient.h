#pragma once
// The caller's side of the signature service in the suite's network library,
// bound on first use.

#include <windows.h>

#include <functional>
#include <mutex>
#include <string>

#include "common/UniqueHandle.h"
#include "suite/qornetbase/SignatureService.h"
#include "common/DllEntry.h"

namespace velamen {

struct SignatureCheck {
  bool verified = false;
  int verdict = netbase::kVerdictNone;
};

// The verdict the signer attributes give, read in the service's order
// (signer, countersign, revocation) and stopping at the first that matches.
int VerdictFromSignerAttributes(const std::function<ULONG(ULONG attribute)>& attribute);

class SignatureClient {
 public:
  // `libraryPath`: the network library, loaded on the first check. Thread-safe.
  explicit SignatureClient(std::wstring libraryPath) : libraryPath_(std::move(libraryPath)) {}

  // Through the library's direct verification function when it has one,
  // else through its verifier object. Unverified without the library.
  SignatureCheck Verify(const std::wstring& path);
  // Always through the verifier object.
  SignatureCheck VerifyWithObject(const std::wstring& path);

 private:
  void Bind();

  std::wstring libraryPath_;
  std::once_flag bound_;
  ScopedModule library_;
  DllEntry<netbase::VerifyFileSignatureFn> verifyFile_;
  DllEntry<netbase::CreateFileVerifierFn> createVerifier_;
};

}  // namespace velamen
