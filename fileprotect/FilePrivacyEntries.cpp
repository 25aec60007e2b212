/*
 * Builds a table of the file-privacy plug-in's exports by looking each one up by ordinal. Resolve
 * writes the GetProcAddress result straight into its field, so any ordinal the module does not
 * export leaves that field null for the callers to test.
 */
#include "fileprotect/FilePrivacyEntries.h"

namespace velamen {
namespace {

template <typename Fn>
void Resolve(HMODULE plugin, WORD ordinal, Fn* entry) {
  *entry = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(plugin, MAKEINTRESOURCEA(ordinal))));
}

}  // namespace

FilePrivacyEntries ResolveFilePrivacyEntries(HMODULE plugin) {
  using namespace fileprivacy;
  // Every field starts null, and each lookup stands alone, so one missing export does not stop the
  // others from resolving.
  FilePrivacyEntries entries;
  Resolve(plugin, kCreateEngineOrdinal, &entries.createEngine);
  Resolve(plugin, kReleaseEngineOrdinal, &entries.releaseEngine);
  Resolve(plugin, kSwitchFileProtectionOrdinal, &entries.switchFileProtection);
  Resolve(plugin, kQueryFileProtectionOrdinal, &entries.queryFileProtection);
  Resolve(plugin, kFileProtectionCountOrdinal, &entries.fileProtectionCount);
  Resolve(plugin, kSwitchAccountProtectionOrdinal, &entries.switchAccountProtection);
  Resolve(plugin, kQueryAccountProtectionOrdinal, &entries.queryAccountProtection);
  Resolve(plugin, kAccountProtectionCountOrdinal, &entries.accountProtectionCount);
  Resolve(plugin, kGetRulesOrdinal, &entries.getRules);
  Resolve(plugin, kFreeRulesOrdinal, &entries.freeRules);
  Resolve(plugin, kAddRuleOrdinal, &entries.addRule);
  Resolve(plugin, kRemoveRuleOrEntryOrdinal, &entries.removeRuleOrEntry);
  Resolve(plugin, kEnableRuleOrdinal, &entries.enableRule);
  Resolve(plugin, kDisableRuleOrdinal, &entries.disableRule);
  return entries;
}

}  // namespace velamen
