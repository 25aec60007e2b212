#pragma once
// The two protection switches and their counts of blocked accesses, stored
// under the plug-in's state key (StoreKeys.h). A missing value reads as off
// or 0.

#include <windows.h>

#include "suite/fileprivacy/RuleBook.h"

namespace velamen::fileprivacy {

ProtectionSwitches ReadSwitches();
// `protection` is a Protection; false when the value could not be written.
bool WriteSwitch(DWORD protection, bool on);

ULONGLONG ReadBlockedCount(DWORD protection);
// Adds one; callers hold a StoreLock.
bool CountBlockedAccess(DWORD protection);

}  // namespace velamen::fileprivacy
