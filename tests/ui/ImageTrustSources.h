#pragma once
// Trust as the suite image's own network library decides it: what the
// program decides for its libraries, for test programs that live outside
// the image.

#include <string>

#include "suitelink/TrustDecision.h"

namespace velamen::test {

class ImageTrustSources final : public TrustSources {
 public:
  explicit ImageTrustSources(const std::wstring& image) : signatures_(image + L"\\QorNetBase.dll") {}
  bool IsProcessProtected() override { return false; }
  const std::wstring& RegisteredSuitePath() override { return none_; }
  SignatureCheck VerifySignature(const std::wstring& path) override { return signatures_.Verify(path); }

 private:
  std::wstring none_;
  SignatureClient signatures_;
};

}  // namespace velamen::test
