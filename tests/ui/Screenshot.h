#pragma once
// Saves what a window shows on the screen as a PNG under the build's
// screenshot folder, for people to look at after a run.

#include <windows.h>

namespace velamen::test {

// name: file name without extension. False when nothing could be saved.
bool SaveWindowScreenshot(HWND window, const wchar_t* name);

}  // namespace velamen::test
