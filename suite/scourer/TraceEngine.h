#pragma once
// The engine behind the exports: the applications of the data file, the last
// scan result of each, and scans and cleans of one application or all.
//
// A scan lists an application's traces and keeps them as its result; a clean
// deletes exactly the traces of that result that still match the
// application's rules (the result is the preview the user agreed to; a file
// that appeared since is not in it) and keeps as the new result those that
// could not be deleted.
//
// Threads: one caller at a time drives scans, cleans and queries (they are
// serialised); RequestStop and CurrentItem may come from any thread during a
// scan. The scan callback runs on the scanning thread and must not call the
// engine except through RequestStop.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "suite/scourer/FolderExpression.h"
#include "suite/scourer/Trace.h"
#include "suite/scourer/TraceRules.h"

namespace velamen::scourer {

struct ScanSummary {
  int32_t count = 0;
  int64_t bytes = 0;
  bool stopped = false;
};

class TraceEngine {
 public:
  // `environment` must outlive the engine.
  TraceEngine(TraceRules rules, const EngineEnvironment& environment);
  TraceEngine(const TraceEngine&) = delete;
  TraceEngine& operator=(const TraceEngine&) = delete;

  uint32_t CategoryCount() const { return static_cast<uint32_t>(rules_.categories.size()); }
  // Null for an index out of range.
  const CategoryRules* Category(uint32_t category) const;
  const ApplicationRules* Application(uint32_t category, uint32_t application) const;
  // Without regard to case; false (outputs untouched) for an unknown id.
  bool FindApplication(std::wstring_view id, uint32_t* category, uint32_t* application) const;
  // The category flagged as registry-only, or -1.
  int RegistryCategory() const;

  // Nothing for an index out of range.
  std::optional<ScanSummary> Scan(uint32_t category, uint32_t application);
  // The number of traces that remain; nothing for an index out of range.
  std::optional<int32_t> Clean(uint32_t category, uint32_t application);
  // Every enabled application; the scan ends early when stopped.
  ScanSummary ScanAll();
  // True when nothing remains after the clean.
  bool CleanAll();
  void ClearResults();

  std::optional<size_t> ResultCount(uint32_t category, uint32_t application) const;
  std::optional<Trace> ResultItem(uint32_t category, uint32_t application, size_t index) const;
  // The traces all applications of the category currently hold.
  int32_t CategoryResultCount(uint32_t category) const;

  // False for an index out of range.
  bool SetEnabled(uint32_t category, uint32_t application, bool enabled);

  void SetCallback(TraceFoundCallback callback, void* context);
  void RequestStop() { stop_ = true; }
  std::wstring CurrentItem() const;

 private:
  class AppScan;
  struct AppState {
    std::vector<Trace> result;
    bool enabled = true;
  };

  AppState* State(uint32_t category, uint32_t application);
  const AppState* State(uint32_t category, uint32_t application) const;
  ScanSummary ScanLocked(uint32_t category, uint32_t application);
  int32_t CleanLocked(uint32_t category, uint32_t application);
  void SetCurrentItem(const std::wstring& where);

  const TraceRules rules_;
  const EngineEnvironment& environment_;
  // Parsed once: the data file was checked when the rules were read.
  std::vector<std::vector<std::vector<FolderExpression>>> folders_;

  mutable std::mutex lock_;  // scans, cleans, results and settings
  std::vector<std::vector<AppState>> states_;
  TraceFoundCallback callback_ = nullptr;
  void* callbackContext_ = nullptr;

  std::atomic<bool> stop_{false};
  mutable std::mutex currentLock_;
  std::wstring current_;
};

}  // namespace velamen::scourer
