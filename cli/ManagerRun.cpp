/*
 * Drives one scan or fix of an examination manager on the calling thread. The manager posts begin
 * and end messages to a notify window owned by the run, and Drive pumps the thread's queue until a
 * done or stopped message sets the outcome. StopSignal carries Ctrl+C from another thread: it
 * records the request and, under its mutex, forwards it to whichever manager is attached during a
 * run.
 */
#include "cli/ManagerRun.h"

#include "examine/ExamineMessages.h"

namespace velamen {

// The flag is set before the lock is taken, so Requested sees it at once, and a manager attached
// later still gets the stop through Attach.
void StopSignal::Request() {
  requested_ = true;
  std::lock_guard<std::mutex> lock(mutex_);
  if (manager_ != nullptr) manager_->RequestStop();
}

// Attaching after an earlier request stops the new manager immediately, so a Ctrl+C that arrives
// between runs is not lost.
void StopSignal::Attach(CExamineMgr* manager) {
  std::lock_guard<std::mutex> lock(mutex_);
  manager_ = manager;
  if (manager_ != nullptr && requested_) manager_->RequestStop();
}

// The window has to exist before the manager is told to post to it.
ManagerRun::ManagerRun(CExamineMgr& manager, StopSignal& stop, ItemStep onItemBegin)
    : manager_(manager), stop_(stop), onItemBegin_(std::move(onItemBegin)), notify_(this) {
  notify_.Create();
  manager_.SetNotifyWindow(notify_.Handle());
}

// The manager is detached from the window before the callback is cleared, so no later message
// reaches a run being destroyed.
ManagerRun::~ManagerRun() {
  manager_.SetNotifyWindow(nullptr);
  notify_.SetCallback(nullptr);
}

RunOutcome ManagerRun::Scan() {
  if (stop_.Requested()) return RunOutcome::kStopped;
  return Drive(manager_.StartScan());
}

// The stop flag is checked first, so no fix starts after Ctrl+C. The counts are copied out even
// when the fix stopped, from the parameters of its last finish message.
RunOutcome ManagerRun::FixAll(int* nowSafe, int* riskyAtStart) {
  if (stop_.Requested()) return RunOutcome::kStopped;
  const RunOutcome outcome = Drive(manager_.StartFixAll());
  *nowSafe = nowSafe_;
  *riskyAtStart = riskyAtStart_;
  return outcome;
}

RunOutcome ManagerRun::Drive(bool started) {
  // A refused start, or a window that was never created, gives kNotStarted without pumping.
  if (!started || notify_.Handle() == nullptr) return RunOutcome::kNotStarted;
  outcome_.reset();
  begun_.clear();
  stop_.Attach(&manager_);
  MSG message;
  // GetMessageW returns 0 on WM_QUIT and -1 on error. Either ends the pump without an outcome, and
  // that is reported as stopped.
  while (!outcome_ && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  stop_.Attach(nullptr);
  // The last message is posted just before the worker ends; its items are
  // read from here on.
  manager_.Stop(true, INFINITE);
  return outcome_.value_or(RunOutcome::kStopped);
}

void ManagerRun::OnMsgWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_EXAM_SCAN_ITEM_BEGIN:
    case WM_EXAM_FIX_ITEM_BEGIN:
      // wParam carries the item id and lParam its ordinal. The id is recorded even when the
      // manager finds no item for it.
      begun_.push_back(static_cast<int>(wParam));
      if (const IExamineItem* item = manager_.FindItem(static_cast<int>(wParam)); item != nullptr && onItemBegin_) {
        onItemBegin_(*item, static_cast<int>(lParam));
      }
      break;
    case WM_EXAM_SCAN_DONE:
      outcome_ = RunOutcome::kDone;
      break;
    case WM_EXAM_FIX_DONE:
      nowSafe_ = static_cast<int>(wParam);
      riskyAtStart_ = static_cast<int>(lParam);
      outcome_ = RunOutcome::kDone;
      break;
    case WM_EXAM_SCAN_STOPPED:
    case WM_EXAM_FIX_STOPPED:
      nowSafe_ = static_cast<int>(wParam);
      riskyAtStart_ = static_cast<int>(lParam);
      outcome_ = RunOutcome::kStopped;
      break;
    default:
      break;
  }
}

}  // namespace velamen
