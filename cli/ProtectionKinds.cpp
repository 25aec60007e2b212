/*
 * Holds the fixed table of the six protections the CLI knows and looks names up in it. Each entry
 * has a typed name, a shown title, the store that owns it, and that store's kind number.
 */
#include "cli/ProtectionKinds.h"

#include "fileprotect/DataProtectionRules.h"
#include "guard/ProtectionKind.h"

namespace velamen {

// A function-local static, built on the first call. Its order is the order in which status lists
// the kinds.
const std::vector<ProtectionKindName>& ProtectionKindNames() {
  static const std::vector<ProtectionKindName> kinds = {
      {L"antitrack", L"网页防跟踪", ProtectionOwner::kDataProtection, kWebAntiTrack},
      {L"account", L"账号保护", ProtectionOwner::kDataProtection, kAccountProtect},
      {L"file", L"文件隐私保护", ProtectionOwner::kDataProtection, kFileProtect},
      {L"network", L"网络防护", ProtectionOwner::kGuard, kNetworkProtection},
      {L"camera", L"摄像头防护", ProtectionOwner::kGuard, kCameraProtection},
      {L"lan", L"局域网防护", ProtectionOwner::kGuard, kLanProtection},
  };
  return kinds;
}

// The match is exact and case-sensitive. A name that matches nothing gives nullopt, which Protect
// turns into a usage error.
std::optional<ProtectionKindName> FindProtectionKind(const std::wstring& name) {
  for (const ProtectionKindName& kind : ProtectionKindNames()) {
    if (name == kind.name) return kind;
  }
  return std::nullopt;
}

}  // namespace velamen
