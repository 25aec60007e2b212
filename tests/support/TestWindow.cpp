/*
 * Registers a window class for the given procedure in this executable's module, then creates one
 * 200 by 100 window of it at (10, 10).
 */
#include "tests/support/TestWindow.h"

namespace velamen::test {

ScopedWindow CreateTestWindow(const wchar_t* windowClass, WNDPROC procedure, DWORD style, HWND parent) {
  WNDCLASSW registration = {};
  registration.lpfnWndProc = procedure;
  registration.hInstance = ::GetModuleHandleW(nullptr);
  registration.lpszClassName = windowClass;
  ::RegisterClassW(&registration);
  // RegisterClassW's result is ignored: once the class exists, later calls create windows of it
  // with the first procedure.
  return ScopedWindow(::CreateWindowExW(0, windowClass, L"", style, 10, 10, 200, 100, parent, nullptr,
                                        registration.hInstance, nullptr));
}

}  // namespace velamen::test
