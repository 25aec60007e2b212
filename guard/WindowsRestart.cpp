/*
 * Restarts Windows with a forced reboot, first enabling the process token's shutdown privilege on
 * NT-platform systems. The only implementation is a function-local static that callers reach by
 * reference.
 */
#include "guard/WindowsRestart.h"

#include <windows.h>

#include "common/OsVersion.h"
#include "common/UniqueHandle.h"

namespace velamen {
namespace {

// Best effort: if the token cannot be opened or the privilege cannot be looked up, it returns
// without changing anything, and the reboot may then be refused.
void EnableShutdownPrivilege() {
  ScopedHandle token;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put())) return;
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!::LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) return;
  ::AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
}

class SystemRestart final : public WindowsRestart {
 public:
  void Restart() override {
    // Only NT-platform tokens carry privileges, so other platforms go straight to the reboot.
    // EWX_FORCE closes applications without asking them.
    if (GetOsVersion().dwPlatformId == VER_PLATFORM_WIN32_NT) EnableShutdownPrivilege();
    ::ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0);
  }
};

}  // namespace

WindowsRestart& SystemWindowsRestart() {
  // Built on the first call and kept for the life of the process, so every caller gets the same
  // object.
  static SystemRestart restart;
  return restart;
}

}  // namespace velamen
