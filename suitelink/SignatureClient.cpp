/*
 * Verifies file signatures through a library loaded once, on the first check by either method.
 * Verify prefers the library's direct export and falls back to the verifier object, which also
 * yields a verdict from signer attributes via VerdictFromSignerAttributes.
 */
#include "suitelink/SignatureClient.h"

#include "common/ComPtr.h"

namespace velamen {
namespace {

// The four bits at `shift`, e.g. Nibble(0x3000, 12) is 3.
ULONG Nibble(ULONG value, int shift) { return (value >> shift) & 0xF; }

}  // namespace

int VerdictFromSignerAttributes(const std::function<ULONG(ULONG attribute)>& attribute) {
  const ULONG signer = Nibble(attribute(netbase::kAttributeSigner), 12);
  // Rules are checked in this order and the first match returns, so a signer match hides the
  // others.
  if (signer == 2 || signer == 3) return netbase::kVerdictSuite;
  if (Nibble(attribute(netbase::kAttributeCountersign), 16) == 3) return netbase::kVerdictThirdParty;
  if (Nibble(attribute(netbase::kAttributeRevocation), 8) == 3) return netbase::kVerdictNameMismatch;
  return netbase::kVerdictNone;
}

void SignatureClient::Bind() {
  library_.reset(::LoadLibraryExW(libraryPath_.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  // Without the library both entries stay empty, so every check reports unverified.
  if (!library_) return;
  verifyFile_ = DllEntry<netbase::VerifyFileSignatureFn>(library_.get(), netbase::kVerifyFileSignatureExport);
  createVerifier_ = DllEntry<netbase::CreateFileVerifierFn>(library_.get(), netbase::kCreateFileVerifierExport);
}

SignatureCheck SignatureClient::Verify(const std::wstring& path) {
  std::call_once(bound_, [this] { Bind(); });
  if (!verifyFile_) return VerifyWithObject(path);
  SignatureCheck check;
  check.verified = verifyFile_(path.c_str(), &check.verdict) != FALSE;
  return check;
}

SignatureCheck SignatureClient::VerifyWithObject(const std::wstring& path) {
  std::call_once(bound_, [this] { Bind(); });
  SignatureCheck check;
  ComPtr<netbase::IFileVerifier> verifier;
  if (!createVerifier_ || FAILED(createVerifier_(verifier.Put())) || !verifier ||
      FAILED(verifier->Verify(path.c_str()))) {
    return check;
  }
  check.verified = true;
  check.verdict = VerdictFromSignerAttributes([&verifier](ULONG attribute) {
    ULONG value = 0;
    // A failed attribute query reads as 0, whose nibbles match no rule.
    return SUCCEEDED(verifier->GetSignerAttribute(attribute, &value)) ? value : 0;
  });
  return check;
}

}  // namespace velamen
