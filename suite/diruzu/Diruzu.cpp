// Diruzu.dll: the suite's version library. It tells whether the installed
// suite is a beta, as the installer recorded in the registry.

#include <windows.h>

#include "common/RegKey.h"

namespace {

constexpr wchar_t kVersionKey[] = L"SOFTWARE\\QorSafe\\Diruzu";
constexpr wchar_t kBetaValue[] = L"Beta";

}  // namespace

// 1 for a beta installation, 0 for a stable one (also when nothing is recorded).
extern "C" __declspec(dllexport) int IsBetaVersion() {
  velamen::RegKey key;
  DWORD beta = 0;
  if (key.Open(HKEY_LOCAL_MACHINE, kVersionKey, KEY_QUERY_VALUE) != ERROR_SUCCESS ||
      key.ReadDword(kBetaValue, &beta) != ERROR_SUCCESS) {
    return 0;
  }
  return beta != 0 ? 1 : 0;
}
