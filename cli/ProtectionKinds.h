#pragma once
// The protections the console program reads and switches, by the names
// typed after protect: three of the data-protection page, three of the
// intrusion-protection page.

#include <optional>
#include <string>
#include <vector>

namespace velamen {

enum class ProtectionOwner { kDataProtection, kGuard };

struct ProtectionKindName {
  const wchar_t* name;   // as typed
  const wchar_t* title;  // as shown
  ProtectionOwner owner;
  int kind;              // DataProtectKind or ProtectionKind
};

// In the order status shows them.
const std::vector<ProtectionKindName>& ProtectionKindNames();

std::optional<ProtectionKindName> FindProtectionKind(const std::wstring& name);

}  // namespace velamen
