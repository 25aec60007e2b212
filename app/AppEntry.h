#pragma once

#include <windows.h>

namespace velamen {

// The whole run of the program: a maintenance run when the command line asks
// for one (exit code 0), else the interactive run (WM_QUIT's code, or -1 when
// another instance is running or start-up fails).
int RunProgram(HINSTANCE instance, const wchar_t* rawCommandLine, int showCommand);

}  // namespace velamen
