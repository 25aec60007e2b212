// window_memory.exe TITLE: prints the working set and the peak working set,
// in kilobytes, of the process that owns the top-level window of that title.

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cwchar>

#include "common/UniqueHandle.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputws(L"usage: window_memory TITLE\n", stderr);
    return 2;
  }
  HWND window = ::FindWindowW(nullptr, argv[1]);
  DWORD processId = 0;
  if (window == nullptr || ::GetWindowThreadProcessId(window, &processId) == 0) {
    std::fwprintf(stderr, L"no window titled %ls\n", argv[1]);
    return 1;
  }
  velamen::ScopedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!process || !::GetProcessMemoryInfo(process.get(), &counters, sizeof counters)) {
    std::fwprintf(stderr, L"cannot read the memory of process %lu\n", processId);
    return 1;
  }
  std::printf("%lu %lu\n", static_cast<unsigned long>(counters.WorkingSetSize / 1024),
              static_cast<unsigned long>(counters.PeakWorkingSetSize / 1024));
  return 0;
}
