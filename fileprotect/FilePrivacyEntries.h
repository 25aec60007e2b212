#pragma once
// The file-privacy plug-in's entry points, looked up by number once when it
// loads. An entry the plug-in lacks stays null; its callers answer the
// default.

#include <windows.h>

#include "suite/fileprivacy/FilePrivacyContract.h"

namespace velamen {

struct FilePrivacyEntries {
  fileprivacy::CreateEngineFn createEngine = nullptr;               // 10
  fileprivacy::ReleaseEngineFn releaseEngine = nullptr;             // 11
  fileprivacy::SwitchProtectionFn switchFileProtection = nullptr;   // 20
  fileprivacy::QueryProtectionFn queryFileProtection = nullptr;     // 21
  fileprivacy::ProtectionCountFn fileProtectionCount = nullptr;     // 23
  fileprivacy::SwitchProtectionFn switchAccountProtection = nullptr;  // 30
  fileprivacy::QueryProtectionFn queryAccountProtection = nullptr;  // 31
  fileprivacy::ProtectionCountFn accountProtectionCount = nullptr;  // 33
  fileprivacy::GetRulesFn getRules = nullptr;                       // 101
  fileprivacy::FreeRulesFn freeRules = nullptr;                     // 102
  fileprivacy::AddRuleFn addRule = nullptr;                         // 103
  fileprivacy::RemoveRuleOrEntryFn removeRuleOrEntry = nullptr;     // 104
  fileprivacy::SetRuleEnabledFn enableRule = nullptr;               // 105
  fileprivacy::SetRuleEnabledFn disableRule = nullptr;              // 106
};

FilePrivacyEntries ResolveFilePrivacyEntries(HMODULE plugin);

}  // namespace velamen
