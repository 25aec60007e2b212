/*
 * Reads and writes the protection switches and blocked-access counts as values under the state key
 * in HKEY_LOCAL_MACHINE, opening the key anew on each call. Readers only open the key, so a
 * missing key or value leaves the zero defaults; writers create the key first. CountBlockedAccess
 * reads and then writes, so it relies on the caller's StoreLock to keep two increments from
 * overlapping.
 */
#include "suite/fileprivacy/SwitchStore.h"

#include "common/RegKey.h"
#include "suite/fileprivacy/FilePrivacyContract.h"
#include "suite/fileprivacy/StoreKeys.h"

namespace velamen::fileprivacy {
namespace {

// Any value other than kAccountProtection selects the file-protection value, so an unknown
// protection reads and writes the file switch.
const wchar_t* SwitchValue(DWORD protection) {
  return protection == kAccountProtection ? kAccountProtectionValue : kFileProtectionValue;
}

const wchar_t* CountValue(DWORD protection) {
  return protection == kAccountProtection ? kAccountProtectionCountValue : kFileProtectionCountValue;
}

}  // namespace

ProtectionSwitches ReadSwitches() {
  RegKey key;
  DWORD file = 0;
  DWORD account = 0;
  if (key.Open(HKEY_LOCAL_MACHINE, kStateKey, KEY_QUERY_VALUE) == ERROR_SUCCESS) {
    (void)key.ReadDword(kFileProtectionValue, &file);
    (void)key.ReadDword(kAccountProtectionValue, &account);
  }
  // Any non-zero stored value counts as on, so a stored 2 reads as true.
  return {file != 0, account != 0};
}

bool WriteSwitch(DWORD protection, bool on) {
  RegKey key;
  return key.Create(HKEY_LOCAL_MACHINE, kStateKey, KEY_SET_VALUE) == ERROR_SUCCESS &&
         key.WriteDword(SwitchValue(protection), on ? 1 : 0) == ERROR_SUCCESS;
}

ULONGLONG ReadBlockedCount(DWORD protection) {
  RegKey key;
  ULONGLONG count = 0;
  if (key.Open(HKEY_LOCAL_MACHINE, kStateKey, KEY_QUERY_VALUE) == ERROR_SUCCESS) {
    (void)key.ReadQword(CountValue(protection), &count);
  }
  return count;
}

bool CountBlockedAccess(DWORD protection) {
  RegKey key;
  ULONGLONG count = 0;
  // Query access is needed as well because the current count is read through the same key before
  // the new one is written.
  if (key.Create(HKEY_LOCAL_MACHINE, kStateKey, KEY_QUERY_VALUE | KEY_SET_VALUE) != ERROR_SUCCESS) return false;
  (void)key.ReadQword(CountValue(protection), &count);
  // A missing or unreadable count leaves 0, so the first blocked access stores 1.
  return key.WriteQword(CountValue(protection), count + 1) == ERROR_SUCCESS;
}

}  // namespace velamen::fileprivacy
