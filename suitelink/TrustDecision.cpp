/*
 * Decides whether a suite file may be used. DecideTrust first tries a shortcut: a self-protected
 * process trusts any path that, once canonicalized, lies inside the registered suite path. Failing
 * that, it trusts only an absolute path whose signature is verified with a verdict other than name
 * mismatch or none. SuiteSources connects the decision to the self-protection check, the
 * registered path and a SignatureClient built on the network library in the suite folder, and
 * SuiteTrustSources hands out a single instance of it.
 */
#include "suitelink/TrustDecision.h"

#include <windows.h>
#include <shlwapi.h>

#include "suitelink/RegisteredSuitePath.h"
#include "suitelink/SelfProtection.h"
#include "common/SuiteFolder.h"
#include "suitelink/SuitePaths.h"

namespace velamen {
namespace {

// Only a-z are folded, so letters outside ASCII must match exactly.
wchar_t FoldAsciiLetter(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

class SuiteSources final : public TrustSources {
 public:
  SuiteSources() : signatures_(GetSuiteFolder() + kNetworkLibraryFile) {}
  bool IsProcessProtected() override { return IsProcessSelfProtected(); }
  const std::wstring& RegisteredSuitePath() override { return velamen::RegisteredSuitePath(); }
  SignatureCheck VerifySignature(const std::wstring& path) override { return signatures_.Verify(path); }

 private:
  SignatureClient signatures_;
};

bool UnderRegisteredSuitePath(const std::wstring& path, TrustSources& sources) {
  const std::wstring& suitePath = sources.RegisteredSuitePath();
  wchar_t canonical[MAX_PATH] = {};
  // Canonicalizing first removes "." and ".." parts, so C:\Suite\..\Other\x.dll becomes
  // C:\Other\x.dll and falls outside C:\Suite.
  if (suitePath.empty() || path.size() >= MAX_PATH || !::PathCanonicalizeW(canonical, path.c_str())) return false;
  return IsInsideFolder(canonical, suitePath) && sources.IsProcessProtected();
}

}  // namespace

TrustSources& SuiteTrustSources() {
  // Never destroyed: a worker abandoned at exit may still be deciding.
  static SuiteSources* const sources = new SuiteSources();
  return *sources;
}

bool IsInsideFolder(const std::wstring& path, const std::wstring& folder) {
  if (folder.empty() || path.size() <= folder.size()) return false;
  for (size_t i = 0; i < folder.size(); ++i) {
    if (FoldAsciiLetter(path[i]) != FoldAsciiLetter(folder[i])) return false;
  }
  // A separator must follow the prefix, so C:\SuiteX\a is not inside C:\Suite, and the folder
  // itself never counts as inside.
  return path[folder.size()] == L'\\' || path[folder.size()] == L'/';
}

bool DecideTrust(const std::wstring& path, TrustSources& sources) {
  if (UnderRegisteredSuitePath(path, sources)) return true;
  if (path.empty() || ::PathIsRelativeW(path.c_str())) return false;
  const SignatureCheck check = sources.VerifySignature(path);
  return check.verified && check.verdict != netbase::kVerdictNameMismatch && check.verdict != netbase::kVerdictNone;
}

}  // namespace velamen
