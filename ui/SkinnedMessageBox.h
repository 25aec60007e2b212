#pragma once
// The program's message box for its own questions and errors.

#include <windows.h>

namespace velamen {

// With the new skin, the program's own box (CSiteUIMsgBox) over `owner` (the
// active window when null); otherwise the UI host proxy's box. The box's
// result; -1 (nothing shown) without either.
int ShowSkinnedMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

}  // namespace velamen
