#pragma once
// The one window procedure of the program's own windows: the object is kept
// in GWLP_USERDATA from WM_NCCREATE (it travels as the creation parameter)
// until WM_NCDESTROY, and every message in between goes to HandleMessage.
// The window belongs to the thread that created it and dies with the object.

#include <windows.h>

#include "common/UniqueHandle.h"

namespace velamen {

class WindowBase {
 public:
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;

  // Null before creation and once the window is gone.
  HWND hwnd() const noexcept { return window_.get(); }

 protected:
  WindowBase() = default;
  virtual ~WindowBase();

  // Registers `windowClass` (its procedure is set here) unless a class of
  // that name exists, then creates the window bound to this object. The
  // window, or null when either step failed.
  HWND CreateBound(WNDCLASSEXW windowClass, DWORD exStyle, DWORD style, POINT origin, SIZE size, HWND parent);

  // Destroys the window now. It is unbound first: a derived object being
  // torn down must not see the messages its destruction sends.
  void DestroyBound() noexcept;

  // Answers a message; hand what it does not handle to DefWindowProcW.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept = 0;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

  ScopedWindow window_;
};

}  // namespace velamen
