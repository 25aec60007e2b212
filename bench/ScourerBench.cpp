// Scan and clean of a generated browser profile set by the trace engine,
// against a bare listing of the same tree (the platform's own cost), run by
// bench/run-scourer-bench.sh.
//
//   scourer_bench.exe <tree> <rules file>
//
// <tree> holds Local\ and Roaming\ as the user's local and roaming
// application-data folders.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "common/UniqueHandle.h"
#include "suite/scourer/TraceEngine.h"
#include "suite/scourer/TraceRules.h"

using namespace velamen;
using namespace velamen::scourer;

namespace {

// Resolves only the two application-data folders, to subfolders of the tree; any other folder name
// and every variable come back empty.
class TreeEnvironment final : public EngineEnvironment {
 public:
  explicit TreeEnvironment(std::wstring tree) : tree_(std::move(tree)) {}
  std::wstring KnownFolder(std::wstring_view name) const override {
    if (name == L"LocalAppData") return tree_ + L"\\Local";
    if (name == L"RoamingAppData") return tree_ + L"\\Roaming";
    return {};
  }
  std::wstring Variable(std::wstring_view) const override { return {}; }

 private:
  std::wstring tree_;
};

// Wall time on the steady clock, which never goes back when the system clock is set.
double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Counts the files below a folder the cheapest way the system offers.
long long BareWalk(const std::wstring& folder) {
  long long files = 0;
  WIN32_FIND_DATAW data;
  ScopedFindHandle find(::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                           nullptr, FIND_FIRST_EX_LARGE_FETCH));
  // A folder that cannot be listed, missing or empty of entries, counts 0.
  if (!find) return 0;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Recurses once per folder level and counts only entries that are not folders.
      files += BareWalk(folder + L"\\" + name);
    } else {
      ++files;
    }
  } while (::FindNextFileW(find.get(), &data));
  return files;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: scourer_bench <tree> <rules file>\n");
    return 2;
  }
  const std::wstring tree = argv[1];
  std::wstring error;
  std::optional<TraceRules> rules = LoadTraceRules(argv[2], &error);
  if (!rules) {
    std::fprintf(stderr, "cannot read the rules: %ls\n", error.c_str());
    return 1;
  }
  TreeEnvironment environment(tree);
  TraceEngine engine(std::move(*rules), environment);
  // An id the rules do not know is skipped by FindApplication below, so it adds nothing.
  const wchar_t* browsers[] = {L"chrome", L"edge", L"opera", L"firefox"};

  long long walked = 0;
  const double walk = Seconds([&] { walked = BareWalk(tree); });
  long long found = 0;
  // The scan runs before the clean and counts every trace found across the known browsers.
  const double scan = Seconds([&] {
    for (const wchar_t* id : browsers) {
      uint32_t category = 0, application = 0;
      if (engine.FindApplication(id, &category, &application)) found += engine.Scan(category, application)->count;
    }
  });
  long long remaining = 0;
  const double clean = Seconds([&] {
    for (const wchar_t* id : browsers) {
      uint32_t category = 0, application = 0;
      // Clean returns how many traces it could not delete.
      if (engine.FindApplication(id, &category, &application)) remaining += *engine.Clean(category, application);
    }
  });
  // A second bare listing after the clean counts what the engine left in the tree.
  const long long left = BareWalk(tree);
  std::printf("bare walk: %lld files in %.3f s\n", walked, walk);
  // The ratio is scan time over walk time: 0.6 s against 0.2 s prints 3.00x.
  std::printf("engine scan: %lld traces in %.3f s (%.2fx the bare walk)\n", found, scan, scan / walk);
  std::printf("engine clean: %lld deleted, %lld remaining in %.3f s; %lld files left in the tree\n",
              found - remaining, remaining, clean, left);
  // One fixed line for the script to read: scan seconds, clean seconds, traces found, traces
  // deleted.
  std::printf("ENGINE %.6f %.6f %lld %lld\n", scan, clean, found, found - remaining);
  // Any trace left undeleted makes the run fail with 1; bad arguments give 2.
  return remaining == 0 ? 0 : 1;
}
