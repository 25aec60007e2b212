#pragma once
// Runs an ordered list of examinations on a worker thread: a scan of every
// item, a fix of every checked risky item, or a fix of one item, one run at
// a time, reporting each step to the page's notify window (ExamineMessages.h).
//
// Threads: the owner (the page, on the UI thread) starts runs, asks them to
// stop and reads the counts; the worker runs them. Only the begin messages
// make the worker wait for the page.

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "common/XThread.h"
#include "examine/Examine.h"

namespace velamen {

class CExamineMgr : public CXThread {
 public:
  enum Mode : LONG { kScan = 0, kFixAll = 1, kFixOne = 2 };

  // Null examinations are skipped. Nothing is reported while the notify
  // window is null or gone.
  explicit CExamineMgr(std::vector<std::unique_ptr<IExamine>> examinations, HWND notifyWindow = nullptr);
  // Stops a run still going (see Stop) before the examinations go.
  ~CExamineMgr() override;

  // Sets the stop flag and cancels the item being scanned or fixed.
  void RequestStop() override;

  // Each starts a run unless one is still going; false then (the mode of the
  // running one is kept) or when no thread could be made. A run that has
  // posted its last message counts as over: the start waits for its thread.
  virtual bool StartFixAll();
  virtual bool StartScan();
  virtual bool StartFixOne(int id);

  // The window to report to; set between runs.
  void SetNotifyWindow(HWND window) { notifyWindow_ = window; }

  // The first item with the id, in examination and item order; null if none.
  IExamineItem* FindItem(int id) const;
  int CountRisky() const;
  int CountCheckedRisky() const;
  // The number of items of all examinations: the steps of a scan.
  int GetItemTotal() const;
  // Calls visit on every item in order until it answers false. Between runs
  // only: the worker changes the items while it runs.
  void ForEachItem(const std::function<bool(IExamineItem&)>& visit) const;

 protected:
  void Run() override;
  virtual void RunFixAll();
  virtual void RunFixOne();
  virtual void RunScan();

 private:
  bool StartRun(Mode mode, int targetId = 0);
  int OverallLevel() const;
  void Send(UINT message, WPARAM wParam, LPARAM lParam) const;
  void Post(UINT message, WPARAM wParam, LPARAM lParam) const;
  // Posts the run's last message: after it the worker only ends.
  void PostLast(UINT message, WPARAM wParam, LPARAM lParam);

  // How long a start waits for a run that has posted its last message to
  // end its thread: only the thread's own exit is left by then.
  static constexpr DWORD kEndingRunWaitMs = 5000;

  Mode mode_ = kScan;
  std::atomic<bool> lastMessagePosted_{false};
  std::atomic<HWND> notifyWindow_;
  // The item a fix-one run fixes.
  int targetId_ = 0;
  // Read by RequestStop on the UI thread to cancel the item at work.
  std::atomic<IExamineItem*> currentItem_{nullptr};
  const std::vector<std::unique_ptr<IExamine>> examinations_;
};

}  // namespace velamen
