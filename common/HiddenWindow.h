#pragma once
// A hidden top-level window whose messages go to a member function. The base
// of the windows that carry work from workers to the UI thread. The window
// belongs to the thread that created it and is destroyed with the object.

#include <windows.h>

#include "common/WindowBase.h"

namespace velamen {

class HiddenWindow : public WindowBase {
 public:
  HWND Handle() const { return hwnd(); }
  bool Exists() const { return hwnd() != nullptr && ::IsWindow(hwnd()); }

 protected:
  HiddenWindow() = default;

  // Registers the class on first use and creates the window, hidden. True
  // when the window exists afterwards.
  bool CreateHidden(const wchar_t* className);
  void DestroyHidden() { DestroyBound(); }
};

}  // namespace velamen
