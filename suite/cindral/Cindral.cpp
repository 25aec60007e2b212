// cindral.dll: the suite's driver control library. The file-privacy driver
// runs as a kernel-driver service; closing it means stopping that service
// and removing it, so that it does not come back at the next start.

#include <windows.h>

#include <type_traits>

#include "common/UniqueHandle.h"
#include "suite/cindral/CindralContract.h"

namespace {

using ScopedServiceHandle = velamen::UniqueHandle<velamen::NullableHandleTraits<SC_HANDLE, &::CloseServiceHandle>>;

}  // namespace

extern "C" int __stdcall cindral_onekey_close() {
  const ScopedServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!manager) return 0;
  const ScopedServiceHandle service(
      ::OpenServiceW(manager.get(), velamen::cindral::kDriverServiceName, SERVICE_STOP | DELETE));
  if (!service) return ::GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST ? 1 : 0;
  // A driver that is not running refuses the stop; it is removed all the same.
  SERVICE_STATUS status;
  (void)::ControlService(service.get(), SERVICE_CONTROL_STOP, &status);
  return ::DeleteService(service.get()) || ::GetLastError() == ERROR_SERVICE_MARKED_FOR_DELETE ? 1 : 0;
}

static_assert(std::is_same_v<decltype(&cindral_onekey_close), velamen::cindral::OneKeyCloseFn>);
