#pragma once
// Runs a scan or a fix of an examination manager to its end on the calling
// thread, pumping the messages of a notify window of its own: the console
// program's stand-in for a page.
//
// Threads: a run is made and driven on one thread. StopSignal::Request may
// come from any thread (the console's control handler runs on one of its
// own).

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "common/MsgNotifyWindow.h"
#include "examine/ExamineMgr.h"

namespace velamen {

// Stops the run going and every run after it.
class StopSignal {
 public:
  void Request();
  bool Requested() const { return requested_; }
  // The manager whose run the next request stops; null between runs. A
  // request that came first stops it at once.
  void Attach(CExamineMgr* manager);

 private:
  std::mutex mutex_;
  CExamineMgr* manager_ = nullptr;
  std::atomic<bool> requested_{false};
};

enum class RunOutcome { kDone, kStopped, kNotStarted };

class ManagerRun final : private IMsgWindowCallback {
 public:
  // Called as the worker begins an item (it waits meanwhile).
  using ItemStep = std::function<void(const IExamineItem& item, int ordinal)>;

  ManagerRun(CExamineMgr& manager, StopSignal& stop, ItemStep onItemBegin);
  ~ManagerRun();
  ManagerRun(const ManagerRun&) = delete;
  ManagerRun& operator=(const ManagerRun&) = delete;

  RunOutcome Scan();
  // Fixes every checked risky item; fills what the manager reports.
  RunOutcome FixAll(int* nowSafe, int* riskyAtStart);

  // The items the last run began, in order: after a stop, the rest were not
  // scanned.
  const std::vector<int>& begun() const { return begun_; }

 private:
  RunOutcome Drive(bool started);
  void OnMsgWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  CExamineMgr& manager_;
  StopSignal& stop_;
  ItemStep onItemBegin_;
  CMsgNotifyWindow notify_;
  std::optional<RunOutcome> outcome_;
  std::vector<int> begun_;
  int nowSafe_ = 0;
  int riskyAtStart_ = 0;
};

}  // namespace velamen
