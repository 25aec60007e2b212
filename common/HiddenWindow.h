#pragma once
// A hidden top-level window whose messages go to a member function. The base
// of the windows that carry work from workers to the UI thread. The window
// belongs to the thread that created it and is destroyed with the object.

#include <windows.h>

#include "common/UniqueHandle.h"

namespace velamen {

class HiddenWindow {
 public:
  HiddenWindow(const HiddenWindow&) = delete;
  HiddenWindow& operator=(const HiddenWindow&) = delete;

  HWND Handle() const { return window_.get(); }
  bool Exists() const { return window_ && ::IsWindow(window_.get()); }

 protected:
  HiddenWindow() = default;
  virtual ~HiddenWindow();

  // Registers the class on first use and creates the window, hidden. True
  // when the window exists afterwards.
  bool CreateHidden(const wchar_t* className);
  void DestroyHidden();

  // Answers a message; hand what it does not handle to DefWindowProcW.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

  ScopedWindow window_;
};

}  // namespace velamen
