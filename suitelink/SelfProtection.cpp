/*
 * Asks the self-protection device whether it guards this process: the current process id goes in,
 * and a DWORD comes back.
 */
#include "suitelink/SelfProtection.h"

#include <windows.h>

#include "common/UniqueHandle.h"

namespace velamen {
namespace {

constexpr wchar_t kDeviceName[] = L"\\\\.\\QorSelfProtection";
constexpr DWORD kQueryProtectedProcess = 0x22204C;

}  // namespace

bool IsProcessSelfProtected() {
  ScopedHandle device(::CreateFileW(kDeviceName, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
  if (!device) return false;
  DWORD processId = ::GetCurrentProcessId();
  DWORD isProtected = 0;
  DWORD returned = 0;
  // False when the request fails or the device answers zero; any non-zero answer counts as
  // protected.
  return ::DeviceIoControl(device.get(), kQueryProtectedProcess, &processId, sizeof(processId), &isProtected,
                           sizeof(isProtected), &returned, nullptr) &&
         isProtected != 0;
}

}  // namespace velamen
