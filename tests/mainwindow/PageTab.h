#pragma once
// Selects a tab of the program's main window as a click on it does.

#include <windows.h>

namespace velamen::test {

// False when the window has no tab strip.
bool SelectPageTab(HWND mainWindow, int index);

}  // namespace velamen::test
