#pragma once
// Starting SuiteTestChild (built beside the test executable) and waiting for it.

#include <windows.h>

#include <string>

namespace velamen::test {

// Full command line for the child with these arguments.
std::wstring ChildCommandLine(const std::wstring& arguments);

// Waits for the process in `information` (whose handles it closes) and
// answers its exit code; STILL_ACTIVE when it did not end within 30 s.
DWORD WaitForChild(const PROCESS_INFORMATION& information);

}  // namespace velamen::test
