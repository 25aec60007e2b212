// Reririd.exe: the suite's resident tray process.

#include <windows.h>

#include "common/SuiteFolder.h"
#include "common/UniqueHandle.h"
#include "suite/reririd/TrayWindow.h"

namespace {

constexpr wchar_t kInstanceMutex[] = L"____PelqorReririd_____";

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  velamen::ScopedHandle running(::CreateMutexW(nullptr, FALSE, kInstanceMutex));
  // If the mutex already exists, another tray instance is running in this session and this one
  // exits with 0.
  if (!running || ::GetLastError() == ERROR_ALREADY_EXISTS) return 0;

  velamen::tray::TrayWindow tray(velamen::GetSuiteFolder());
  if (!tray.Create(instance)) return 1;
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  // Normally 0, from the WM_QUIT that PostQuitMessage(0) posts on WM_DESTROY.
  return static_cast<int>(message.wParam);
}
