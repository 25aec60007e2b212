#pragma once
// Stand-ins for the examination tests: rows and items that count themselves,
// a trace examiner that keeps the rows it lists, and a notify window that
// records what the manager reports.

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/MsgNotifyWindow.h"
#include "common/UniqueHandle.h"
#include "examine/DetailBase.h"
#include "examine/ExamineItemBase.h"
#include "examine/Examines.h"

namespace velamen::test {

// A row that counts live instances, to prove each is freed exactly once.
class CountedDetail final : public CDetailBase {
 public:
  explicit CountedDetail(const std::wstring& text) : CDetailBase(text, text) { ++live; }
  ~CountedDetail() override { --live; }
  static inline std::atomic<int> live{0};
};

// Like a trace examiner: makes the rows of a scan, lists them until its next
// scan replaces them.
class FakeExaminer {
 public:
  const std::vector<DetailPtr>& Scan(int count);
  void Forget() { rows_.clear(); }

 private:
  std::vector<DetailPtr> rows_;
};

// The worker-side order of item calls across all items of a test.
class CallLog {
 public:
  void Add(const std::string& entry);
  std::vector<std::string> Entries() const;

 private:
  mutable std::mutex lock_;
  std::vector<std::string> entries_;
};

// An item whose scan and fix outcomes a test sets up; it records what the
// manager asked of it.
class FakeItem : public CExamineItemBase {
 public:
  FakeItem(int id, int level);
  ~FakeItem() override;

  HRESULT Scan() override;
  HRESULT Fix() override;
  void Reset() override;
  void Cancel() override;

  // Test set-up, before a run.
  void SetRisk(int risk) { risk_ = risk; }
  void SetLevel(int level) { level_ = level; }
  int riskFound = 0;            // the risk a scan leaves
  int rowsFound = 0;            // rows a scan takes from the examiner
  FakeExaminer* examiner = nullptr;
  DWORD scanWaitMs = 0;         // how long a scan waits for Cancel
  bool fixLeavesRisk = false;
  CallLog* log = nullptr;  // records "reset <id>", "scan <id>", "fix <id>"

  std::atomic<int> resets{0};
  std::atomic<int> scans{0};
  std::atomic<int> fixes{0};
  std::atomic<int> cancels{0};
  std::atomic<bool> scanning{false};
  // Tells the test that the item is gone.
  std::atomic<bool>* destroyed = nullptr;

 private:
  void Record(const char* call) const;

  ScopedHandle cancelled_;
};

struct Notification {
  UINT message;
  int wParam;
  int lParam;
  bool sent;  // the worker waited for the answer
};

// A real notify window on the test's thread that records every message.
class NotifyRecorder final : public IMsgWindowCallback {
 public:
  NotifyRecorder() : window_(this) {}

  bool Create() { return window_.Create(); }
  HWND Handle() const { return window_.Handle(); }

  void OnMsgWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Runs inside the handler of every message, after it was recorded.
  std::function<void(const Notification&)> onMessage;
  std::vector<Notification> messages;

  // How many messages of that kind arrived.
  int Count(UINT message) const;
  // The scan or fix done or stopped message, if one arrived.
  const Notification* Terminal() const;

 private:
  CMsgNotifyWindow window_;
};

// Appends a fake item to the examination and answers it; the examination owns it.
FakeItem* AddFake(CExamines& examination, int id, int level);

// Dispatches the messages already queued for this thread.
void DrainMessages();

// Dispatches messages until done() holds, looking every millisecond: for
// conditions that no message announces. Answers done().
bool PollUntil(const std::function<bool()>& done, DWORD timeoutMs);

}  // namespace velamen::test
