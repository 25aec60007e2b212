/*
 * Wraps the trust decision for files the suite needs. An untrusted file that exists brings up the
 * damaged-file prompt under the suite display name, and any untrusted path yields false.
 * TrustedShellOpen judges the file inside any quotes but hands the shell the target unchanged.
 */
#include "suitelink/TrustedFile.h"

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include "suitelink/DamagedFilePrompt.h"
#include "suitelink/SuitePaths.h"

namespace velamen {
namespace {

constexpr size_t kQuotedTargetLimit = 260;

}  // namespace

bool IsTrustedFile(const std::wstring& path, TrustSources& sources) {
  if (DecideTrust(path, sources)) return true;
  if (!path.empty() && ::PathFileExistsW(path.c_str())) ShowDamagedFilePrompt(path, kSuiteDisplayName);
  return false;
}

bool IsTrustedFile(const std::wstring& path) { return IsTrustedFile(path, SuiteTrustSources()); }

std::wstring ShellTargetTrustSubject(const std::wstring& target) {
  if (target.empty() || target.front() != L'"' || target.size() >= kQuotedTargetLimit) return target;
  // A quoted target such as "C:\a b\x.exe" is judged as C:\a b\x.exe; a lone quote yields an empty
  // path, which is never trusted.
  return target.size() < 2 ? std::wstring() : target.substr(1, target.size() - 2);
}

void TrustedShellOpen(const std::wstring& target) {
  if (!IsTrustedFile(ShellTargetTrustSubject(target))) return;
  ::ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOW);
}

}  // namespace velamen
