/*
 * Reads a DWORD from the machine's registry once per process. A missing key or value, or a failed
 * read, gives 0, and the static keeps that result for every later call.
 */
#include "app/EditionFlags.h"

#include "common/RegKey.h"

namespace velamen {

DWORD ReadEditionFlags() {
  RegKey key;
  DWORD flags = 0;
  if (key.Open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\QorSafe\\Velamen", KEY_READ) != ERROR_SUCCESS) return 0;
  return key.ReadDword(L"EditionFlags", &flags) == ERROR_SUCCESS ? flags : 0;
}

DWORD EditionFlags() {
  static const DWORD flags = ReadEditionFlags();
  return flags;
}

}  // namespace velamen
