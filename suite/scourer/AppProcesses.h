#pragma once
// The running processes of an application (by its programs' file names),
// whose open files a clean cannot delete.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace velamen::scourer {

struct RunningProcess {
  DWORD id = 0;
  std::wstring name;  // file name, as the process list gives it
  std::wstring path;  // full path of its program; empty when it cannot be read
};

// Every running process whose program file name is one of `programs`
// (without regard to case), in process-list order.
std::vector<RunningProcess> FindRunningProcesses(const std::vector<std::wstring>& programs);

// The program file name of a running process; nothing when it is not running.
std::optional<std::wstring> RunningProcessName(DWORD processId);

bool TerminateProcessById(DWORD processId);

// The large icon of the first of `programs` that the system's App Paths
// registration knows; null when none is installed. The caller destroys it.
HICON InstalledProgramIcon(const std::vector<std::wstring>& programs);

}  // namespace velamen::scourer
