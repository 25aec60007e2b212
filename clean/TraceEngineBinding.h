#pragma once
// The program's binding to the suite's trace-cleaning engine
// (Sweeper\Scourer.dll, contract in suite/scourer/TraceEngineContract.h) and
// the calls a trace-clean item makes through it.
//
// Loading resolves every entry point by name, in contract order, and gives
// up at the first one missing (only the last, SetAppProperty, may be absent);
// then it makes the engine and initialises it. A binding that did not get
// that far stays uninitialised: its scans find nothing and its cleans do
// nothing. Nothing the engine made is released: engine and library live as
// long as the binding's owner.
//
// Threads: loaded on the owner's thread before any use; afterwards the
// examination worker makes the calls, one at a time.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/UniqueHandle.h"
#include "suite/scourer/TraceEngineContract.h"

namespace velamen {

// Every entry point of the engine, typed. Members are in contract order.
struct TraceEngineEntries {
  scourer::CreateTraceEngineFn CreateTraceEngine = nullptr;
  scourer::InitEngineExFn InitEngineEx = nullptr;
  scourer::GetTraceCategoryCountExFn GetTraceCategoryCountEx = nullptr;
  scourer::GetTraceCategoryExFn GetTraceCategoryEx = nullptr;
  scourer::GetCategoryInfoExFn GetCategoryInfoEx = nullptr;
  scourer::GetRegistryCategoryIDFn GetRegistryCategoryID = nullptr;
  scourer::ScanExFn ScanEx = nullptr;
  scourer::StopExFn StopEx = nullptr;
  scourer::CleanExFn CleanEx = nullptr;
  scourer::ClearResultExFn ClearResultEx = nullptr;
  scourer::SetScanCallbackFn SetScanCallback = nullptr;
  scourer::GetCategoryAppCountExFn GetCategoryAppCountEx = nullptr;
  scourer::GetCategoryAppNameExFn GetCategoryAppNameEx = nullptr;
  scourer::ScanCategoryAppExFn ScanCategoryAppEx = nullptr;
  scourer::CleanCategoryAppExFn CleanCategoryAppEx = nullptr;
  scourer::CheckResultExFn CheckResultEx = nullptr;
  scourer::GetAppScanResultExFn GetAppScanResultEx = nullptr;
  scourer::GetAppByIdExFn GetAppByIdEx = nullptr;
  scourer::GetScaningItemExFn GetScaningItemEx = nullptr;
  scourer::GetAppIconHandleExFn GetAppIconHandleEx = nullptr;
  scourer::IsAppNeedCleanExFn IsAppNeedCleanEx = nullptr;
  scourer::LocateItemExFn LocateItemEx = nullptr;
  scourer::GetAppRunningProcNameFn GetAppRunningProcName = nullptr;
  scourer::GetAppRunningProcExeFn GetAppRunningProcExe = nullptr;
  scourer::TerminateRunningProcessFn TerminateRunningProcess = nullptr;
  scourer::TerminateAppRunningProcFn TerminateAppRunningProc = nullptr;
  scourer::SetAppPropertyFn SetAppProperty = nullptr;  // optional
};

// Answers an entry point's address by name, or null when it is missing.
using EntryLookup = std::function<FARPROC(const char* name)>;

// Fills the table in contract order; false at the first required entry
// missing (later names are not asked for). A missing SetAppProperty stays null.
bool ResolveTraceEngineEntries(const EntryLookup& lookup, TraceEngineEntries* entries);

// "<folder above the program's folder>\Sweeper\Scourer.dll"; empty when the
// program path has fewer than two components to remove.
std::wstring TraceEnginePath(const std::wstring& programPath);

// Where the engine keeps one category's traces.
struct TraceLocation {
  uint32_t category = scourer::kNoIndex;
  uint32_t application = scourer::kNoIndex;
};

// What a scan of one category found: the engine's count (never below 0)
// and the texts of its traces, empty ones left out.
struct TraceScanResult {
  int32_t count = 0;
  std::vector<std::wstring> texts;
};

class TraceEngineBinding {
 public:
  // Loads a library by full path; the suite's trusted loading in the program.
  using Loader = std::function<ScopedModule(const std::wstring& path)>;

  TraceEngineBinding() = default;
  TraceEngineBinding(const TraceEngineBinding&) = delete;
  TraceEngineBinding& operator=(const TraceEngineBinding&) = delete;

  // Loads the engine beside the suite of `programPath`; does nothing once
  // initialised.
  void Load(const std::wstring& programPath, const Loader& loader);
  // Binds to entry points already loaded (Load's second half).
  void Bind(const EntryLookup& lookup);
  bool IsInitialized() const { return initialized_; }

  // Locate, scan, then locate and read each trace (buffers of 2048 units);
  // nothing when uninitialised.
  TraceScanResult ScanCategory(const std::wstring& categoryId) const;
  // Locate, then clean what the last scan of the category found.
  void CleanCategory(const std::wstring& categoryId) const;

 private:
  TraceLocation Locate(const std::string& categoryId) const;

  // Declared first so that it is freed last, after everything it provides.
  ScopedModule module_;
  TraceEngineEntries entries_;
  scourer::TraceEngineHandle engine_ = nullptr;
  bool initialized_ = false;
};

// UTF-16 text in the calling thread's ANSI code page, as the engine reads ids.
std::string ToThreadAnsi(const std::wstring& text);

}  // namespace velamen
