// Qorlattice.dll: the suite's web-protection library, as far as the program
// uses it: whether LAN protection can run here and whether its driver is
// installed, both as recorded under the library's key.

#include <windows.h>

#include <type_traits>

#include "common/RegKey.h"
#include "suite/qorlattice/LatticeContract.h"

namespace {

DWORD ReadValue(const wchar_t* name, DWORD missing) {
  velamen::RegKey key;
  DWORD value = missing;
  if (key.Open(HKEY_LOCAL_MACHINE, velamen::lattice::kLatticeKey, KEY_QUERY_VALUE) == ERROR_SUCCESS) {
    (void)key.ReadDword(name, &value);
  }
  return value;
}

}  // namespace

extern "C" int __stdcall IsSupported() { return ReadValue(velamen::lattice::kSupportedValue, 1) != 0 ? 1 : 0; }

extern "C" int __stdcall IsDrvInstall() {
  return ReadValue(velamen::lattice::kDriverInstalledValue, 0) != 0 ? 1 : 0;
}

static_assert(std::is_same_v<decltype(&IsSupported), velamen::lattice::IsSupportedFn>);
static_assert(std::is_same_v<decltype(&IsDrvInstall), velamen::lattice::IsDrvInstallFn>);
