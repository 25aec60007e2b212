/*
 * Creates the window at most once, as a message-only window (parent HWND_MESSAGE) with zero size,
 * under this program's module.
 */
#include "common/HiddenWindow.h"

namespace velamen {

bool HiddenWindow::CreateHidden(const wchar_t* className) {
  if (Exists()) return true;
  WNDCLASSEXW windowClass{};
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = className;
  return CreateBound(windowClass, 0, 0, POINT{}, SIZE{}, HWND_MESSAGE) != nullptr;
}

}  // namespace velamen
