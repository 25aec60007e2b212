// Speed of the file-trace scan against a bare walk of the same browser-cache
// tree with FindFirstFileExW(FindExInfoBasic, FIND_FIRST_EX_LARGE_FETCH),
// timed in the same run, best of several rounds taken in turn so that the
// machine's load falls on all alike. The scans that read the first bytes of
// files take ten times as long and get fewer rounds. On a shared machine
// wall time swings with the load, so each is also timed by the CPU time of
// this thread (what the wine server does for it is not counted). Prints one
// "name value" line each: the seconds of the bare walk and of each scan,
// wall and CPU, the rows each scan made, and the peak working set.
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

struct Timing {
  double wall = 1e9;
  double cpu = 1e9;
};

double ThreadCpuSeconds() {
  FILETIME created, exited, kernel, user;
  ::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user);
  const auto seconds = [](FILETIME time) {
    return static_cast<double>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

// Keeps the best wall and CPU times of the runs of one piece of work.
void Time(Timing& best, const std::function<void()>& work) {
  LARGE_INTEGER frequency, start, end;
  ::QueryPerformanceFrequency(&frequency);
  const double cpuStart = ThreadCpuSeconds();
  ::QueryPerformanceCounter(&start);
  work();
  ::QueryPerformanceCounter(&end);
  best.cpu = std::min(best.cpu, ThreadCpuSeconds() - cpuStart);
  best.wall = std::min(best.wall, static_cast<double>(end.QuadPart - start.QuadPart) /
                                      static_cast<double>(frequency.QuadPart));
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
    int rounds;
    Timing best{};
    int rows = 0;
  } scans[] = {{"pictures", velamen::kTraceWebPictures, rounds},
               {"videos", velamen::kTraceWebVideos, (rounds + 2) / 3},
               {"temporary", velamen::kTraceTempFiles, (rounds + 2) / 3}};
  Timing bare;
  size_t entries = 0;
  for (Scan& scan : scans) {
    for (int round = 0; round < scan.rounds; ++round) {
      Time(bare, [&] {
        std::wstring folder = tree;
        entries = BareWalk(folder);
      });
      Time(scan.best, [&] { examine.Scan(scan.type, &scan.rows); });
    }
  }

  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof(memory);
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof(memory));
  std::printf("entries %zu\n", entries);
  std::printf("bare-walk %.3f\nbare-walk-cpu %.3f\n", bare.wall, bare.cpu);
  for (const Scan& scan : scans) {
    std::printf("%s %.3f\n%s-cpu %.3f\n", scan.name, scan.best.wall, scan.name, scan.best.cpu);
    std::printf("%s-rows %d\n", scan.name, scan.rows);
  }
  std::printf("peak-working-set-mib %.1f\n", static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0));
  return 0;
}
