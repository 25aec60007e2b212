#pragma once
// The rule book in the registry (StoreKeys.h): under the rules key the
// counters "NextRuleId" and "NextEntryNumber", and one subkey per rule with
// "Name", "Path" (REG_SZ), "Type", "Enabled" (REG_DWORD) and the subkeys
// "Trusted" and "Blocked", whose values are named by entry number and hold
// the program path. Callers hold a StoreLock around load, change and save.

#include <windows.h>

#include "suite/fileprivacy/RuleBook.h"

namespace velamen::fileprivacy {

// The stored book; rules without a path are skipped. Counters are raised
// past every stored id and number, so a damaged counter never reuses one.
RuleBook LoadRuleBook();

// Writes the rule `id` as it stands in `book` (or removes its key when the
// book no longer has it) and the counters. Values are overwritten in place,
// so a failure part-way loses nothing that was stored. False when any write
// failed.
bool SaveRule(const RuleBook& book, DWORD id);

}  // namespace velamen::fileprivacy
