#include "common/HiddenWindow.h"

namespace velamen {

bool HiddenWindow::CreateHidden(const wchar_t* className) {
  if (Exists()) return true;
  WNDCLASSEXW windowClass{};
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = className;
  if (CreateBound(windowClass, 0, WS_POPUP, POINT{}, SIZE{}, nullptr) == nullptr) return false;
  ::ShowWindow(hwnd(), SW_HIDE);
  return true;
}

}  // namespace velamen
