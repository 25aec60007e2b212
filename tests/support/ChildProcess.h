#pragma once
// Starting programs from tests (the suite's, or SuiteTestChild built beside
// the test executable) and waiting for them while this thread keeps
// answering messages (the programs talk to our windows).

#include <windows.h>

#include <optional>
#include <string>

#include "common/UniqueHandle.h"

namespace velamen::test {

// SuiteTestChild.exe beside this test executable: it crashes, or ends with
// the code it is given (see SuiteTestChild.cpp).
std::wstring TestChildPath();

// A started program; empty handle when it could not start.
ScopedHandle StartProgram(const std::wstring& program, const std::wstring& arguments);

// Waits up to timeoutMs, dispatching this thread's messages; the exit code,
// or nothing on time-out.
std::optional<DWORD> WaitForExit(HANDLE process, DWORD timeoutMs);

// Runs the program to its end (at most timeoutMs).
std::optional<DWORD> RunProgram(const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs);

// The top-level window of `windowClass` that belongs to `process`, waiting
// up to timeoutMs for it to appear; null when it does not.
HWND WaitForWindowOf(HANDLE process, const wchar_t* windowClass, DWORD timeoutMs);

}  // namespace velamen::test
