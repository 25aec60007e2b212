// Qorbastion.dll: the suite's firewall-state library.

#include <new>
#include <type_traits>

#include "suite/qorbastion/FireWallState.h"

// Nothrow new makes an allocation failure return null, as the export's contract says, instead of
// throwing out of the library.
extern "C" velamen::bastion::IFireWallState* __stdcall CreateFireWallState3() {
  return new (std::nothrow) velamen::bastion::FireWallState();
}

static_assert(std::is_same_v<decltype(&CreateFireWallState3), velamen::bastion::CreateFireWallStateFn>);
