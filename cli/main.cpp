// The console program: privacy check, trace cleaning and protection states
// for scripts and power users.

#include <windows.h>

#include <vector>

#include "cli/CliProgram.h"
#include "clean/ComApartment.h"

namespace {

velamen::StopSignal g_stop;

// Runs on a thread of the system's: the run going stops through its manager
// and the main thread reports what was done.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  g_stop.Request();
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const velamen::ComApartment apartment;
  ::SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
  const std::vector<std::wstring> arguments(argv + 1, argv + argc);
  return velamen::RunCli(arguments, velamen::SystemCliEnvironment(g_stop));
}
