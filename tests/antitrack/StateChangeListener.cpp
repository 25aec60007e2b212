// StateChangeListener <event name> <code>: a hidden top-level window in its
// own process. Signals the named event once the window exists, then ends
// with <code> when an anti-tracking state-change announcement with that
// lParam arrives, or with kNothingHeard after 30 s. Announcements with other
// codes are passed over: other test processes on the desktop announce too.

#include <windows.h>

#include <cwchar>

#include "antitrack/StateChangeMessage.h"
#include "common/UniqueHandle.h"

namespace {

constexpr int kNothingHeard = 1000;
constexpr UINT_PTR kGiveUpTimer = 1;
LPARAM g_awaited = 0;

LRESULT CALLBACK ListenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == velamen::StateChangeMessage()) {
    if (lParam == g_awaited) ::PostQuitMessage(static_cast<int>(lParam));
    return 0;
  }
  if (message == WM_TIMER && wParam == kGiveUpTimer) {
    ::PostQuitMessage(kNothingHeard);
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 1;
  g_awaited = std::wcstol(argv[2], nullptr, 10);
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = ListenerProc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"VelamenStateChangeListener";
  if (::RegisterClassW(&windowClass) == 0) return 2;
  const velamen::ScopedWindow window(::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0,
                                                       nullptr, nullptr, windowClass.hInstance, nullptr));
  if (!window) return 3;
  ::SetTimer(window.get(), kGiveUpTimer, 30000, nullptr);
  const velamen::ScopedHandle ready(::OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[1]));
  if (!ready || !::SetEvent(ready.get())) return 4;
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
  return static_cast<int>(message.wParam);
}
