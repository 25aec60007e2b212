#pragma once
// A message-only window whose messages go to a member function: the base of
// the windows that carry work from workers to the UI thread. Message-only, so
// that no broadcast from another program ever reaches it. The window belongs
// to the thread that created it and is destroyed with the object.

#include <windows.h>

#include "common/WindowBase.h"

namespace velamen {

class HiddenWindow : public WindowBase {
 public:
  HWND Handle() const { return hwnd(); }
  bool Exists() const { return hwnd() != nullptr && ::IsWindow(hwnd()); }

 protected:
  HiddenWindow() = default;

  // Registers the class on first use and creates the window. True when the
  // window exists afterwards.
  bool CreateHidden(const wchar_t* className);
  void DestroyHidden() { DestroyBound(); }
};

}  // namespace velamen
