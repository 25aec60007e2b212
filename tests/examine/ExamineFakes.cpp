/*
 * Implements the test fakes. Items scan by taking rows from a shared examiner and can block on a
 * cancel event, and a call log records the order of item calls from the worker. A recorder stores
 * each notify message and then runs a test hook on it. Helpers add a fake to an examination, drain
 * this thread's queue, or poll it until a condition holds.
 */
#include "tests/examine/ExamineFakes.h"

#include <algorithm>

#include "examine/ExamineMessages.h"
#include "tests/support/MessagePump.h"

namespace velamen::test {

// Every row is made checked and not a placeholder, with text C:\trace\<i>. A count of 0 leaves the
// examiner with no rows.
const std::vector<DetailPtr>& FakeExaminer::Scan(int count) {
  // The previous rows are dropped here; items still listing them keep them.
  rows_.clear();
  for (int i = 0; i < count; ++i) {
    auto row = std::make_shared<CountedDetail>(L"C:\\trace\\" + std::to_wstring(i));
    row->SetChecked(true);
    row->SetPlaceholder(false);
    rows_.push_back(std::move(row));
  }
  return rows_;
}

// The cancel event is manual-reset and starts unset, so a scan waits until Cancel is called or its
// wait ends.
FakeItem::FakeItem(int id, int level) : CExamineItemBase(id), cancelled_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  level_ = level;
  name_ = L"item " + std::to_wstring(id);
}

// The flag is set only when a test asked for it, which lets a test see whether an examination
// freed a refused or owned item.
FakeItem::~FakeItem() {
  if (destroyed != nullptr) *destroyed = true;
}

// An entry reads like "scan 6", the call followed by the item id.
void FakeItem::Record(const char* call) const {
  if (log != nullptr) log->Add(std::string(call) + " " + std::to_string(GetId()));
}

// scanning stays true across the wait, so a test can tell that a stop arrived mid-scan. The risk
// and rows are set after the wait, even when Cancel cut it short.
HRESULT FakeItem::Scan() {
  Record("scan");
  ++scans;
  scanning = true;
  if (scanWaitMs != 0) ::WaitForSingleObject(cancelled_.get(), scanWaitMs);
  risk_ = riskFound;
  if (examiner != nullptr) {
    for (const DetailPtr& row : examiner->Scan(rowsFound)) AddDetail(row);
  }
  scanning = false;
  return S_OK;
}

// Unless fixLeavesRisk is set, the checked rows are removed and the risk cleared before the base
// Fix marks the item fixed.
HRESULT FakeItem::Fix() {
  Record("fix");
  ++fixes;
  if (!fixLeavesRisk) {
    RemoveCheckedDetails();
    risk_ = 0;
  }
  return CExamineItemBase::Fix();
}

// The cancel event is cleared, so a later scan waits again instead of returning at once.
void FakeItem::Reset() {
  Record("reset");
  ++resets;
  ::ResetEvent(cancelled_.get());
  CExamineItemBase::Reset();
}

// Setting the event wakes a scan that is waiting in Scan.
void FakeItem::Cancel() {
  ++cancels;
  ::SetEvent(cancelled_.get());
}

// The lock is needed because the worker thread adds entries while the test thread reads them.
void CallLog::Add(const std::string& entry) {
  const std::lock_guard<std::mutex> guard(lock_);
  entries_.push_back(entry);
}

std::vector<std::string> CallLog::Entries() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return entries_;
}

// InSendMessage tells a sent notification, which the worker waits on, from a posted one. The hook
// runs after the message is recorded, so it can see it in messages.
void NotifyRecorder::OnMsgWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  messages.push_back({message, static_cast<int>(wParam), static_cast<int>(lParam), ::InSendMessage() != FALSE});
  if (onMessage) onMessage(messages.back());
}

int NotifyRecorder::Count(UINT message) const {
  return static_cast<int>(std::ranges::count(messages, message, &Notification::message));
}

// Answers the first terminal message, which a check can compare against messages.back() to prove
// nothing came after it.
const Notification* NotifyRecorder::Terminal() const {
  for (const Notification& n : messages) {
    if (n.message == WM_EXAM_SCAN_DONE || n.message == WM_EXAM_SCAN_STOPPED || n.message == WM_EXAM_FIX_DONE ||
        n.message == WM_EXAM_FIX_STOPPED) {
      return &n;
    }
  }
  return nullptr;
}

FakeItem* AddFake(CExamines& examination, int id, int level) {
  auto item = std::make_unique<FakeItem>(id, level);
  FakeItem* raw = item.get();
  // The raw pointer is answered only when the examination accepted the item. A refused item is not
  // kept, so nullptr is answered then.
  return examination.AddItem(std::move(item)) ? raw : nullptr;
}

void DrainMessages() {
  PumpUntil([] { return true; }, 0);
}

// done() is checked after each drain, so a condition that already holds is true even with a
// timeout of 0. The 1 ms sleep keeps the loop from spinning between looks.
bool PollUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    DrainMessages();
    if (done()) return true;
    if (::GetTickCount64() >= deadline) return false;
    ::Sleep(1);
  }
}

}  // namespace velamen::test
