#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "examine/ExamineMessages.h"
#include "examine/ExamineMgr.h"
#include "examine/TraceExamine.h"
#include "tests/examine/ExamineFakes.h"
#include "tests/support/MessagePump.h"

namespace velamen {
namespace {

using test::CountedDetail;
using test::FakeExaminer;
using test::FakeItem;
using test::Notification;
using test::NotifyRecorder;

constexpr int kCycles = 1000;
constexpr DWORD kRunTimeoutMs = 10000;

// When a cycle asks the run to stop.
enum class StopAt { kRightAfterStart, kInFirstBegin, kAfterThirdEnd, kNever };

// What the run could leak: kernel handles (GetProcessHandleCount answers 0
// under Wine, so every handle value is probed) and this thread's windows.
struct Resources {
  int handles = 0;
  int windows = 0;
};

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

Resources Measure() {
  Resources r;
  for (UINT_PTR value = 4; value < 0x4000; value += 4) {
    DWORD flags = 0;
    if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++r.handles;
  }
  ::EnumThreadWindows(::GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&r.windows));
  return r;
}

// Scans with a manager whose items share an examiner's rows, stopping at
// changing points, and checks every cycle's messages: each begun item ends,
// exactly one done or stopped message comes last, nothing is lost.
class ScanStopCycles {
 public:
  ScanStopCycles() {
    auto privacy = std::make_unique<CExamines>();
    for (int id = 1; id <= 5; ++id) {
      FakeItem* item = test::AddFake(*privacy, id, id % 2 == 0 ? kLevelOptional : kLevelImportant);
      item->examiner = &examiner_;
      item->rowsFound = 3;
      item->riskFound = id % 3 == 0 ? 0 : item->GetLevel();
    }
    auto trace = std::make_unique<CTraceExamine>();
    // An item that is still scanning when a stop comes, to be cancelled.
    test::AddFake(*trace, 20, kLevelOptional)->scanWaitMs = 1;
    test::AddFake(*trace, 21, kLevelOptional)->riskFound = 1;
    std::vector<std::unique_ptr<IExamine>> examinations;
    examinations.push_back(std::move(privacy));
    examinations.push_back(std::move(trace));
    manager_ = std::make_unique<CExamineMgr>(std::move(examinations));
  }

  bool Create() {
    if (!recorder_.Create()) return false;
    manager_->SetNotifyWindow(recorder_.Handle());
    recorder_.onMessage = [this](const Notification& n) {
      if ((stopAt_ == StopAt::kInFirstBegin && n.message == WM_EXAM_SCAN_ITEM_BEGIN) ||
          (stopAt_ == StopAt::kAfterThirdEnd && n.message == WM_EXAM_SCAN_ITEM_END && n.lParam == 3)) {
        manager_->RequestStop();
      }
    };
    return true;
  }

  void Run(int cycles) {
    for (int cycle = 0; cycle < cycles; ++cycle) {
      stopAt_ = static_cast<StopAt>(cycle % 4);
      recorder_.messages.clear();
      ASSERT_TRUE(manager_->StartScan()) << "cycle " << cycle;
      if (stopAt_ == StopAt::kRightAfterStart) manager_->RequestStop();
      ASSERT_TRUE(test::PumpUntil([&] { return recorder_.Terminal() != nullptr; }, kRunTimeoutMs))
          << "cycle " << cycle;
      ASSERT_TRUE(manager_->Stop(true, kRunTimeoutMs)) << "cycle " << cycle;
      test::DrainMessages();
      Check(cycle);
    }
  }

  int stoppedRuns = 0;

 private:
  void Check(int cycle) {
    const std::vector<Notification>& messages = recorder_.messages;
    int begun = 0;
    int ended = 0;
    for (size_t i = 0; i + 1 < messages.size(); ++i) {
      if (messages[i].message == WM_EXAM_SCAN_ITEM_BEGIN) {
        ASSERT_EQ(++begun, messages[i].lParam) << "cycle " << cycle;
      } else {
        ASSERT_EQ(WM_EXAM_SCAN_ITEM_END, messages[i].message) << "cycle " << cycle;
        ASSERT_EQ(++ended, messages[i].lParam) << "cycle " << cycle;
        ASSERT_LE(ended, begun) << "cycle " << cycle;
      }
    }
    ASSERT_EQ(begun, ended) << "cycle " << cycle;
    const Notification& last = messages.back();
    ASSERT_EQ(&last, recorder_.Terminal()) << "cycle " << cycle;
    if (last.message == WM_EXAM_SCAN_STOPPED) {
      ++stoppedRuns;
      ASSERT_NE(StopAt::kNever, stopAt_) << "cycle " << cycle;
    } else {
      ASSERT_EQ(WM_EXAM_SCAN_DONE, last.message) << "cycle " << cycle;
      ASSERT_EQ(manager_->GetItemTotal(), begun) << "cycle " << cycle;
    }
    ASSERT_EQ(manager_->CountRisky(), last.lParam) << "cycle " << cycle;
    // A stop asked for while the worker waits for the page reaches it before
    // its next item. (A stop from an end handler has no such bound: the
    // worker may begin further items before the page gets to the end.)
    if (stopAt_ == StopAt::kInFirstBegin) {
      ASSERT_EQ(1, begun) << "cycle " << cycle;
    }
  }

  FakeExaminer examiner_;
  NotifyRecorder recorder_;
  std::unique_ptr<CExamineMgr> manager_;
  StopAt stopAt_ = StopAt::kNever;
};

TEST(ExamineMgrStressTest, AThousandScanStopCyclesLoseNoMessageAndLeakNothing) {
  {
    // Warm up the window class, the thread machinery and the heap first.
    ScanStopCycles warmUp;
    ASSERT_TRUE(warmUp.Create());
    warmUp.Run(8);
  }
  const Resources before = Measure();
  const auto start = std::chrono::steady_clock::now();
  int stopped = 0;
  {
    ScanStopCycles cycles;
    ASSERT_TRUE(cycles.Create());
    cycles.Run(kCycles);
    stopped = cycles.stoppedRuns;
  }
  EXPECT_GT(stopped, kCycles / 2);
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  const Resources after = Measure();
  std::printf("%d scan/stop cycles (%d stopped) in %lld ms; handles %d -> %d, windows %d -> %d\n", kCycles,
              stopped, static_cast<long long>(elapsed.count()), before.handles, after.handles, before.windows,
              after.windows);
  EXPECT_GT(before.handles, 0) << "the probe sees handles";
  EXPECT_EQ(before.handles, after.handles);
  EXPECT_EQ(before.windows, after.windows);
  EXPECT_EQ(0, CountedDetail::live.load());
}

}  // namespace
}  // namespace velamen
