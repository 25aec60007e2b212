#pragma once

#include <windows.h>

#include "common/UniqueHandle.h"

namespace velamen::test {

// A window of `windowClass` (registered on first use with `procedure`) in
// this process: top-level, or message-only with HWND_MESSAGE as `parent`
// (no broadcast of another test reaches it).
ScopedWindow CreateTestWindow(const wchar_t* windowClass, WNDPROC procedure, DWORD style, HWND parent = nullptr);

}  // namespace velamen::test
