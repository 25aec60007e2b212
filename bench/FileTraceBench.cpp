// Speed of the file-trace scan against a bare walk of the same browser-cache
// tree with FindFirstFileExW(FindExInfoBasic, FIND_FIRST_EX_LARGE_FETCH),
// timed in the same run, best of several rounds taken in turn so that the
// machine's load falls on all alike. Prints one "name value" line each: the
// seconds of the bare walk and of each scan, the rows each scan made, and
// the peak working set.
//
// Usage: filetrace_bench <cache tree> <empty folder> [rounds]

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "clean/CleanPrivacyExamine.h"
#include "clean/CleanTimeRecord.h"
#include "common/SystemFolders.h"
#include "common/UniqueHandle.h"

namespace {

using velamen::CCleanPrivacyExamine;

// The reference: the plainest recursive walk that visits the same entries.
size_t BareWalk(std::wstring& folder) {
  const size_t length = folder.size();
  folder += L"\\*.*";
  WIN32_FIND_DATAW data;
  const velamen::ScopedFindHandle find(::FindFirstFileExW(folder.c_str(), FindExInfoBasic, &data,
                                                          FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  folder.resize(length);
  if (!find) return 0;
  size_t entries = 0;
  do {
    const std::wstring_view name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    ++entries;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      folder += L'\\';
      folder += name;
      entries += BareWalk(folder);
      folder.resize(length);
    }
  } while (::FindNextFileW(find.get(), &data));
  return entries;
}

double Seconds(const std::function<void()>& work) {
  LARGE_INTEGER frequency, start, end;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&start);
  work();
  ::QueryPerformanceCounter(&end);
  return static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: filetrace_bench <cache tree> <empty folder> [rounds]\n");
    return 2;
  }
  const std::wstring tree = argv[1];
  const int rounds = argc > 3 ? std::max(1, _wtoi(argv[3])) : 5;

  velamen::FileTraceEnvironment environment;
  environment.folders.internetCache = tree + L"\\";
  environment.folders.temp = std::wstring(argv[2]) + L"\\";
  environment.folders.windows = velamen::WindowsFolderPath(L"");
  environment.clock = velamen::CurrentUnixTime;  // no record: temporary files are listed
  CCleanPrivacyExamine examine(environment);

  struct Scan {
    const char* name;
    int type;
    double best = 1e9;
    int rows = 0;
  } scans[] = {{"pictures", velamen::kTraceWebPictures},
               {"videos", velamen::kTraceWebVideos},
               {"temporary", velamen::kTraceTempFiles}};
  double bareBest = 1e9;
  size_t entries = 0;
  for (int round = 0; round < rounds; ++round) {
    bareBest = std::min(bareBest, Seconds([&] {
                          std::wstring folder = tree;
                          entries = BareWalk(folder);
                        }));
    for (Scan& scan : scans) {
      scan.best = std::min(scan.best, Seconds([&] { examine.Scan(scan.type, &scan.rows); }));
    }
  }

  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof(memory);
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof(memory));
  std::printf("entries %zu\n", entries);
  std::printf("bare-walk %.3f\n", bareBest);
  for (const Scan& scan : scans) {
    std::printf("%s %.3f\n", scan.name, scan.best);
    std::printf("%s-rows %d\n", scan.name, scan.rows);
  }
  std::printf("peak-working-set-mib %.1f\n", static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0));
  return 0;
}
