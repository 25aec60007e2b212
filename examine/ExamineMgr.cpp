#include "examine/ExamineMgr.h"

#include "examine/ExamineMessages.h"

namespace velamen {

CExamineMgr::CExamineMgr(std::vector<std::unique_ptr<IExamine>> examinations, HWND notifyWindow)
    : notifyWindow_(notifyWindow), examinations_(std::move(examinations)) {}

CExamineMgr::~CExamineMgr() {
  // Run uses the examinations, so the thread must end before they go; the
  // wait answers the begin messages the worker may be sending to this thread.
  RequestStop();
  Stop(true, INFINITE);
}

void CExamineMgr::RequestStop() {
  CXThread::RequestStop();
  if (IExamineItem* item = currentItem_.load()) item->Cancel();
}

bool CExamineMgr::StartFixAll() { return StartRun(kFixAll); }

bool CExamineMgr::StartScan() { return StartRun(kScan); }

bool CExamineMgr::StartFixOne(int id) { return StartRun(kFixOne, id); }

bool CExamineMgr::StartRun(Mode mode, int targetId) {
  // The worker reads these when it begins, so a live run keeps its own. A
  // run whose last message is out has only its thread left to end: a page
  // that starts again on that message waits for that instead of being
  // turned away while it already shows itself busy.
  if (GetState() == kStarting || GetState() == kRunning) {
    if (!lastMessagePosted_ || !Stop(true, kEndingRunWaitMs)) return false;
  }
  lastMessagePosted_ = false;
  mode_ = mode;
  targetId_ = targetId;
  return Start();
}

IExamineItem* CExamineMgr::FindItem(int id) const {
  IExamineItem* found = nullptr;
  ForEachItem([&](IExamineItem& item) {
    if (item.GetId() == id) found = &item;
    return found == nullptr;
  });
  return found;
}

int CExamineMgr::CountRisky() const {
  int count = 0;
  ForEachItem([&](IExamineItem& item) {
    if (item.GetRisk() != 0) ++count;
    return true;
  });
  return count;
}

int CExamineMgr::CountCheckedRisky() const {
  int count = 0;
  ForEachItem([&](IExamineItem& item) {
    if (item.IsChecked() && item.GetRisk() != 0) ++count;
    return true;
  });
  return count;
}

int CExamineMgr::GetItemTotal() const {
  int total = 0;
  for (const auto& examination : examinations_) {
    if (examination) total += examination->GetItemCount();
  }
  return total;
}

void CExamineMgr::Run() {
  switch (mode_) {
    case kScan:
      RunScan();
      break;
    case kFixAll:
      RunFixAll();
      break;
    case kFixOne:
      RunFixOne();
      break;
  }
}

void CExamineMgr::RunFixAll() {
  const int riskyAtStart = CountRisky();
  currentItem_ = nullptr;
  int ordinal = 0;
  int safe = 0;
  ForEachItem([&](IExamineItem& item) {
    if (!item.IsChecked() || IsStopRequested() || item.GetRisk() == 0) return true;
    currentItem_ = &item;
    ++ordinal;
    Send(WM_EXAM_FIX_ITEM_BEGIN, static_cast<WPARAM>(item.GetId()), ordinal);
    item.Fix();  // judged by its risk afterwards, not by its status
    if (item.IsSafe()) ++safe;
    currentItem_ = nullptr;
    Post(WM_EXAM_FIX_ITEM_END, static_cast<WPARAM>(item.GetId()), ordinal);
    return true;
  });
  PostLast(IsStopRequested() ? WM_EXAM_FIX_STOPPED : WM_EXAM_FIX_DONE, static_cast<WPARAM>(safe), riskyAtStart);
}

void CExamineMgr::RunFixOne() {
  // Checked state, risk and the stop flag do not matter here: the user asked
  // for this one item.
  IExamineItem* item = FindItem(targetId_);
  if (item == nullptr) return;
  Send(WM_EXAM_FIX_ITEM_BEGIN, static_cast<WPARAM>(item->GetId()), 1);
  item->Fix();
  PostLast(WM_EXAM_FIX_ITEM_END, static_cast<WPARAM>(item->GetId()), 1);
}

void CExamineMgr::RunScan() {
  ForEachItem([](IExamineItem& item) {
    item.Reset();
    return true;
  });
  currentItem_ = nullptr;
  int ordinal = 0;
  ForEachItem([&](IExamineItem& item) {
    // Items after a stop are skipped, keeping the state the reset gave them.
    if (IsStopRequested()) return true;
    ++ordinal;
    Send(WM_EXAM_SCAN_ITEM_BEGIN, static_cast<WPARAM>(item.GetId()), ordinal);
    currentItem_ = &item;
    item.Scan();
    currentItem_ = nullptr;
    Post(WM_EXAM_SCAN_ITEM_END, static_cast<WPARAM>(item.GetId()), ordinal);
    return true;
  });
  const int level = OverallLevel();
  const bool stopped = IsStopRequested();
  PostLast(stopped ? WM_EXAM_SCAN_STOPPED : WM_EXAM_SCAN_DONE, static_cast<WPARAM>(level), CountRisky());
}

int CExamineMgr::OverallLevel() const {
  // The level of the items decides, not their risk value: an optional item
  // that reports risk 2 is still an optional problem.
  int level = kOverallNoProblem;
  ForEachItem([&](IExamineItem& item) {
    if (item.GetRisk() == 0) return true;
    if (item.GetLevel() == kLevelImportant) {
      level = kOverallImportant;
      return false;
    }
    if (item.GetLevel() == kLevelOptional) level = kOverallOptionalOnly;
    return true;
  });
  return level;
}

void CExamineMgr::ForEachItem(const std::function<bool(IExamineItem&)>& visit) const {
  for (const auto& examination : examinations_) {
    if (!examination) continue;
    const int count = examination->GetItemCount();
    for (int index = 0; index < count; ++index) {
      IExamineItem* item = examination->GetItem(index);
      if (item != nullptr && !visit(*item)) return;
    }
  }
}

void CExamineMgr::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  const HWND window = notifyWindow_.load();
  if (window != nullptr && ::IsWindow(window)) ::SendMessageW(window, message, wParam, lParam);
}

void CExamineMgr::PostLast(UINT message, WPARAM wParam, LPARAM lParam) {
  // Set first: the page may start the next run as soon as it reads the message.
  lastMessagePosted_ = true;
  Post(message, wParam, lParam);
}

void CExamineMgr::Post(UINT message, WPARAM wParam, LPARAM lParam) const {
  const HWND window = notifyWindow_.load();
  if (window != nullptr && ::IsWindow(window)) ::PostMessageW(window, message, wParam, lParam);
}

}  // namespace velamen
