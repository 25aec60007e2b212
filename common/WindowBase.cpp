#include "common/WindowBase.h"

namespace velamen {

WindowBase::~WindowBase() { DestroyBound(); }

HWND WindowBase::CreateBound(WNDCLASSEXW windowClass, DWORD exStyle, DWORD style, POINT origin, SIZE size,
                                HWND parent) {
  if (window_) return window_.get();
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &WindowBase::WindowProc;
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (!::GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &existing) &&
      !::RegisterClassExW(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return nullptr;
  }
  // WindowProc fills window_ at WM_NCCREATE, so hwnd() names the window
  // while it is being created; a failed creation has cleared it again.
  ::CreateWindowExW(exStyle, windowClass.lpszClassName, L"", style, origin.x, origin.y, size.cx, size.cy, parent,
                    nullptr, windowClass.hInstance, this);
  return window_.get();
}

void WindowBase::DestroyBound() noexcept {
  if (!window_) return;
  ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
  window_.reset();
}

LRESULT CALLBACK WindowBase::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<WindowBase*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_.reset(window);
  }
  auto* self = reinterpret_cast<WindowBase*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // Already on its way out: the holder must not destroy it again.
    (void)self->window_.release();
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  return self->HandleMessage(message, wParam, lParam);
}

}  // namespace velamen
