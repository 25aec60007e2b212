/*
 * Walks the top-level windows that match the class and title with FindWindowExW and returns the
 * first one owned by this process, or null.
 */
#include "tests/support/OwnWindow.h"

namespace velamen::test {

HWND FindOwnWindow(const wchar_t* windowClass, const wchar_t* title) {
  for (HWND window = ::FindWindowExW(nullptr, nullptr, windowClass, title); window != nullptr;
       window = ::FindWindowExW(nullptr, window, windowClass, title)) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (processId == ::GetCurrentProcessId()) return window;
  }
  return nullptr;
}

}  // namespace velamen::test
