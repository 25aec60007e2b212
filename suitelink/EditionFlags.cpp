#include "suitelink/EditionFlags.h"

#include "common/RegKey.h"
#include "suitelink/SuitePaths.h"

namespace velamen {

// Reads the recorded edition mask, 0 when the key or value is missing.
DWORD ReadEditionFlags() {
  RegKey key;
  DWORD flags = 0;
  if (key.Open(HKEY_LOCAL_MACHINE, kProgramSettingsKey, KEY_READ) != ERROR_SUCCESS) return 0;
  return key.ReadDword(L"EditionFlags", &flags) == ERROR_SUCCESS ? flags : 0;
}

DWORD EditionFlags() {
  // Read once, thread-safely; later registry changes go unseen.
  static const DWORD flags = ReadEditionFlags();
  return flags;
}

}  // namespace velamen
