#pragma once
// The trust decision made before any suite library is loaded or any suite
// program started.

#include <string>

#include "suitelink/SignatureClient.h"

namespace velamen {

// What the decision consults. The suite's own sources are the self-protection
// device, the registered suite path and the signature service of the network
// library in the suite folder; callers may supply others.
class TrustSources {
 public:
  virtual ~TrustSources() = default;
  virtual bool IsProcessProtected() = 0;
  // Canonical, without trailing separators; empty when not registered.
  virtual const std::wstring& RegisteredSuitePath() = 0;
  virtual SignatureCheck VerifySignature(const std::wstring& path) = 0;
};

TrustSources& SuiteTrustSources();

// True when `path` equals `folder` followed by "\" or "/" and more, letters
// A-Z compared without case and every other character exactly.
bool IsInsideFolder(const std::wstring& path, const std::wstring& folder);

// A protected process trusts everything under the registered suite path;
// otherwise an absolute path is trusted when the signature service verifies
// it with a verdict other than "name mismatch" and "none". Relative paths
// never are. Holds no lock.
bool DecideTrust(const std::wstring& path, TrustSources& sources);

}  // namespace velamen
