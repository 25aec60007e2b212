#pragma once
// Top-level windows of this test process only: test processes run side by
// side on one desktop and may show windows of the same class and title.

#include <windows.h>

namespace velamen::test {

// This process's top-level window of the class (and title, when not null).
HWND FindOwnWindow(const wchar_t* windowClass, const wchar_t* title);

}  // namespace velamen::test
