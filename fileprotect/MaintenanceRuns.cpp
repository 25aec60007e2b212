/*
 * Carries out the windowless maintenance runs against a FilePrivacyControl. FindMaintenanceSwitch
 * picks the run from the raw command line. RunUninstall shuts the engine down. RunAddInternalRules
 * registers the built-in rule templates, and RunFileProtectionSwitch turns file protection on or
 * off from a numeric value.
 */
#include "fileprotect/MaintenanceRuns.h"

#include <windows.h>
#include <shlwapi.h>

#include <cwchar>

namespace velamen {

// The match is a case-insensitive substring search, so the switch text counts wherever it appears
// in the command line.
MaintenanceSwitch FindMaintenanceSwitch(const wchar_t* rawCommandLine) {
  if (rawCommandLine == nullptr || rawCommandLine[0] == L'\0') return MaintenanceSwitch::kNone;
  if (::StrStrIW(rawCommandLine, L"/Uninstall") != nullptr) return MaintenanceSwitch::kUninstall;
  if (::StrStrIW(rawCommandLine, L"/AddInternalRule") != nullptr) return MaintenanceSwitch::kAddInternalRule;
  return MaintenanceSwitch::kNone;
}

void RunUninstall(FilePrivacyControl& engine) { engine.Shutdown(); }

void RunAddInternalRules(FilePrivacyControl& engine) {
  engine.RegisterWithTray();
  // Built-in rules are added only when the engine loads and file protection is on.
  if (!engine.Load() || engine.QueryFileProtection() != true) return;
  for (const PreparedRuleTemplate& rule : engine.PrepareBuiltInRuleTemplates()) {
    for (const std::wstring& path : rule.protectedPaths) {
      // A template without programs adds one rule per path. Otherwise it adds one rule per path
      // and program pair: 2 paths and 3 programs make 6 calls.
      if (rule.trustedPrograms.empty()) {
        engine.AddRule(path, nullptr, kBuiltInRuleType, rule.name);
        continue;
      }
      for (const std::wstring& program : rule.trustedPrograms) {
        engine.AddRule(path, program.c_str(), kBuiltInRuleType, rule.name);
      }
    }
  }
}

void RunFileProtectionSwitch(const std::wstring& value, FilePrivacyControl& engine) {
  // _wtoi gives 0 for empty or non-numeric text, so such a value switches protection off.
  const int requested = _wtoi(value.c_str());
  if (!engine.Load()) return;
  if (requested == 0) {
    engine.SetFileProtection(false);
  } else if (requested > 0 && engine.QueryFileProtection() != true) {
    engine.RegisterWithTray();
    engine.SetFileProtection(true);
  }
}

}  // namespace velamen
