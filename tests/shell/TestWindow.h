#pragma once

#include <windows.h>

#include "common/UniqueHandle.h"

namespace velamen::test {

// A top-level window of `windowClass` (registered on first use with
// `procedure`) in this process.
ScopedWindow CreateTestWindow(const wchar_t* windowClass, WNDPROC procedure, DWORD style);

}  // namespace velamen::test
