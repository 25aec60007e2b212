/*
 * Runs CExamineMgr's scans and fixes over fake items and checks the notifications it sends or
 * posts to a recorder window pumped on the test thread. The fixture gathers examinations, and
 * Build() moves them into a new manager. Each test then starts a run and pumps until a terminal
 * message arrives or the worker ends. It then compares the recorded notifications and the call log
 * that every fake shares, which keeps the order of reset, scan and fix calls across items. All
 * AddExamination and Add calls must come before Build. AwaitTerminal and AwaitThreadEnd also stop
 * the worker, so a run is over before its results are checked.
 */
#include "examine/ExamineMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "examine/ExamineMessages.h"
#include "tests/examine/ExamineFakes.h"
#include "tests/support/MessagePump.h"

namespace velamen {
namespace {

using test::CallLog;
using test::FakeItem;
using test::Notification;
using test::NotifyRecorder;
using test::PumpFor;
using test::PumpUntil;

// Bounds every wait on the worker; blocking fakes also use it as their scan delay, so they hold
// until a stop cancels them.
constexpr DWORD kRunTimeoutMs = 10000;

// One notification to compare, with its parameters narrowed to int.
struct Expected {
  UINT message;
  int wParam;
  int lParam;
};

void ExpectMessages(const std::vector<Notification>& actual, const std::vector<Expected>& expected) {
  // The sizes are asserted first so the loop never indexes past either vector; the ASSERT only
  // leaves this helper, not the test.
  ASSERT_EQ(expected.size(), actual.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].message, actual[i].message) << "message " << i;
    EXPECT_EQ(expected[i].wParam, actual[i].wParam) << "message " << i;
    EXPECT_EQ(expected[i].lParam, actual[i].lParam) << "message " << i;
  }
}

// A notify window on this thread's message loop and a manager reporting to
// it, built from examinations a test fills with fake items.
class ExamineMgrTest : public testing::Test {
 protected:
  // Every manager reports to this window, so no test can run without it.
  void SetUp() override { ASSERT_TRUE(recorder_.Create()); }

  // Examinations in order; the manager takes them at Build().
  template <typename Examination = CExamines>
  Examination& AddExamination() {
    auto examination = std::make_unique<Examination>();
    // The reference stays valid after Build, because the heap object is owned by the manager, not
    // moved.
    Examination& added = *examination;
    examinations_.push_back(std::move(examination));
    return added;
  }
  FakeItem* Add(CExamines& examination, int id, int level) {
    FakeItem* item = test::AddFake(examination, id, level);
    // Each item writes into the one shared log, so cross-item order such as all resets before any
    // scan can be checked.
    if (item != nullptr) item->log = &log_;
    return item;
  }
  CExamineMgr& Build() {
    // Reassigning manager_ destroys any previous manager, which the level cases rely on when they
    // build once per case.
    manager_ = std::make_unique<CExamineMgr>(std::move(examinations_), recorder_.Handle());
    // The moved-from vector is cleared so later AddExamination calls start an empty list.
    examinations_.clear();
    return *manager_;
  }

  // Pumps until the run ends with a done or stopped message.
  const Notification& AwaitTerminal() {
    EXPECT_TRUE(PumpUntil([&] { return recorder_.Terminal() != nullptr; }, kRunTimeoutMs));
    // Joins the worker so no later message or item call races the checks.
    EXPECT_TRUE(manager_->Stop(true, kRunTimeoutMs));
    // End messages are posted and may still be queued behind the terminal one.
    test::DrainMessages();
    // Returned when no terminal message came, so callers can read its fields without a null check.
    static const Notification kNone{};
    return recorder_.Terminal() != nullptr ? *recorder_.Terminal() : kNone;
  }
  // Pumps until the worker ended, then takes what it posted.
  void AwaitThreadEnd() {
    // Used for runs that post no terminal message: a fix of one item, or a run with no window to
    // report to.
    EXPECT_TRUE(test::PollUntil([&] { return manager_->GetState() == CXThread::kFinished; }, kRunTimeoutMs));
    EXPECT_TRUE(manager_->Stop(true, kRunTimeoutMs));
    // Lets messages the worker posted before finishing reach the recorder.
    PumpFor(50);
  }

  // Keeps arrival order among messages of the one kind.
  std::vector<Notification> Messages(UINT message) const {
    std::vector<Notification> found;
    for (const Notification& n : recorder_.messages) {
      if (n.message == message) found.push_back(n);
    }
    return found;
  }

  // Checks a run's reports: a begin and an end for each item in order, then
  // `last`. An end may reach the page after the next begin (sent messages
  // are handled first), so begins and ends are compared apart.
  void ExpectRun(UINT begin, const std::vector<int>& ids, const Expected& last) const {
    // For ids {15, 6, 7} the begins are (begin, 15, 1), (begin, 6, 2), (begin, 7, 3): lParam is
    // the 1-based position in the run.
    std::vector<Expected> begins;
    std::vector<Expected> ends;
    for (size_t i = 0; i < ids.size(); ++i) {
      begins.push_back({begin, ids[i], static_cast<int>(i + 1)});
      // Relies on each end message id being one above its begin id.
      ends.push_back({begin + 1, ids[i], static_cast<int>(i + 1)});
    }
    ExpectMessages(Messages(begin), begins);
    ExpectMessages(Messages(begin + 1), ends);
    // 2n + 1 total means nothing else was reported besides the pairs and the last message.
    ASSERT_EQ(2 * ids.size() + 1, recorder_.messages.size());
    ExpectMessages({recorder_.messages.back()}, {last});
  }

  NotifyRecorder recorder_;
  CallLog log_;
  // Pending examinations; empty after Build.
  std::vector<std::unique_ptr<IExamine>> examinations_;
  std::unique_ptr<CExamineMgr> manager_;
};

TEST_F(ExamineMgrTest, AManagerWithNothingToExamineReportsAnEmptyScanAndFix) {
  AddExamination();
  // A null examination must be tolerated and count no items.
  examinations_.push_back(nullptr);
  CExamineMgr& manager = Build();
  EXPECT_EQ(0, manager.GetItemTotal());

  ASSERT_TRUE(manager.StartScan());
  AwaitTerminal();
  ExpectMessages(recorder_.messages, {{WM_EXAM_SCAN_DONE, 0, 0}});

  recorder_.messages.clear();
  ASSERT_TRUE(manager.StartFixAll());
  AwaitTerminal();
  ExpectMessages(recorder_.messages, {{WM_EXAM_FIX_DONE, 0, 0}});

  // A manager that never ran, built from an empty list, still answers lookups and counts.
  CExamineMgr none({}, recorder_.Handle());
  EXPECT_EQ(nullptr, none.FindItem(0));
  EXPECT_EQ(0, none.CountRisky());
}

TEST_F(ExamineMgrTest, AScanResetsEveryItemThenScansThemInOrderReportingEach) {
  CExamines& guard = AddExamination<CExamines>();
  FakeItem* idle = Add(guard, 15, kLevelImportant);
  CExamines& privacy = AddExamination<CExamines>();
  FakeItem* pictures = Add(privacy, 6, kLevelImportant);
  FakeItem* videos = Add(privacy, 7, kLevelOptional);
  // Risk and fix state from an earlier run; "fix 15" is logged here, before the manager exists.
  idle->SetRisk(2);
  idle->Fix();
  pictures->riskFound = 2;
  videos->riskFound = 1;
  CExamineMgr& manager = Build();
  EXPECT_EQ(3, manager.GetItemTotal());

  ASSERT_TRUE(manager.StartScan());
  AwaitTerminal();
  EXPECT_EQ((std::vector<std::string>{"fix 15", "reset 15", "reset 6", "reset 7", "scan 15", "scan 6", "scan 7"}),
            log_.Entries());
  // Pictures (important, risk 2) and videos (optional, risk 1) come back risky, so the overall
  // level is important with two risky items.
  ExpectRun(WM_EXAM_SCAN_ITEM_BEGIN, {15, 6, 7}, {WM_EXAM_SCAN_DONE, kOverallImportant, 2});
  EXPECT_FALSE(idle->IsFixed()) << "reset";
  EXPECT_EQ(0, idle->GetRisk());
}

// The page handles a begin message before the worker touches the item (the
// worker waits for it); end and done messages do not hold the worker up.
TEST_F(ExamineMgrTest, BeginMessagesAreSentAndAllOthersPosted) {
  CExamines& examination = AddExamination();
  FakeItem* first = Add(examination, 1, kLevelImportant);
  FakeItem* second = Add(examination, 2, kLevelImportant);
  first->riskFound = 2;
  second->riskFound = 2;
  CExamineMgr& manager = Build();
  // What the page saw of the item: "<message> <id>: <scans> scans, <fixes> fixes".
  std::vector<std::string> seen;
  // Runs on the test thread as the recorder handles each notification; n.sent tells a sent message
  // from a posted one.
  recorder_.onMessage = [&](const Notification& n) {
    // Only ids 1 and 2 exist; done messages return below before the item is read.
    const FakeItem* item = n.wParam == 1 ? first : second;
    const bool begin = n.message == WM_EXAM_SCAN_ITEM_BEGIN || n.message == WM_EXAM_FIX_ITEM_BEGIN;
    EXPECT_EQ(begin, n.sent) << std::hex << n.message;
    // The counts are read after this sleep, so a worker that went ahead would show a scan or fix
    // already done at its begin.
    if (begin) ::Sleep(30);  // time enough for a worker that did not wait to run ahead
    if (n.message == WM_EXAM_SCAN_DONE || n.message == WM_EXAM_FIX_DONE) return;
    seen.push_back(std::to_string(n.message) + " " + std::to_string(n.wParam) + ": " + std::to_string(item->scans) +
                   " " + std::to_string(item->fixes));
  };

  ASSERT_TRUE(manager.StartScan());
  EXPECT_EQ(WM_EXAM_SCAN_DONE, AwaitTerminal().message);
  recorder_.messages.clear();
  ASSERT_TRUE(manager.StartFixAll());
  EXPECT_EQ(WM_EXAM_FIX_DONE, AwaitTerminal().message);
  // Item 2 was already fixed by the fix-all, so its second fix shows fixes going from 1 to 2.
  ASSERT_TRUE(manager.StartFixOne(2));
  AwaitThreadEnd();

  // An end may reach the page after the next begin: sent messages go first.
  std::ranges::sort(seen);
  const auto entry = [](UINT message, int id, int scans, int fixes) {
    return std::to_string(message) + " " + std::to_string(id) + ": " + std::to_string(scans) + " " +
           std::to_string(fixes);
  };
  std::vector<std::string> expected = {
      entry(WM_EXAM_SCAN_ITEM_BEGIN, 1, 0, 0), entry(WM_EXAM_SCAN_ITEM_END, 1, 1, 0),
      entry(WM_EXAM_SCAN_ITEM_BEGIN, 2, 0, 0), entry(WM_EXAM_SCAN_ITEM_END, 2, 1, 0),
      entry(WM_EXAM_FIX_ITEM_BEGIN, 1, 1, 0),  entry(WM_EXAM_FIX_ITEM_END, 1, 1, 1),
      entry(WM_EXAM_FIX_ITEM_BEGIN, 2, 1, 0),  entry(WM_EXAM_FIX_ITEM_END, 2, 1, 1),
      entry(WM_EXAM_FIX_ITEM_BEGIN, 2, 1, 1),  entry(WM_EXAM_FIX_ITEM_END, 2, 1, 2),
  };
  std::ranges::sort(expected);
  EXPECT_EQ(expected, seen);
}

TEST_F(ExamineMgrTest, FixAllFixesCheckedRiskyItemsAndCountsWhatBecameSafe) {
  CExamines& examination = AddExamination();
  FakeItem* cured = Add(examination, 1, kLevelImportant);
  FakeItem* unchecked = Add(examination, 2, kLevelOptional);
  FakeItem* safe = Add(examination, 3, kLevelImportant);
  FakeItem* stubborn = Add(examination, 4, kLevelOptional);
  cured->SetRisk(2);
  unchecked->SetRisk(1);
  // Unchecked items are still counted risky but left out of a fix-all.
  unchecked->SetChecked(false, true);
  stubborn->SetRisk(1);
  // The fake's fix runs but the item stays risky, so it is fixed without counting as made safe.
  stubborn->fixLeavesRisk = true;
  CExamineMgr& manager = Build();
  // Risky: cured, unchecked and stubborn; checked and risky: cured and stubborn.
  EXPECT_EQ(3, manager.CountRisky());
  EXPECT_EQ(2, manager.CountCheckedRisky());

  ASSERT_TRUE(manager.StartFixAll());
  AwaitTerminal();
  // Items 1 and 4 are fixed in order; wParam 1 is cured, the only one made safe, and lParam 3
  // equals the risky count before the run.
  ExpectRun(WM_EXAM_FIX_ITEM_BEGIN, {1, 4}, {WM_EXAM_FIX_DONE, 1, 3});
  EXPECT_EQ(0, unchecked->fixes.load());
  EXPECT_EQ(0, safe->fixes.load());
  EXPECT_EQ(1, unchecked->GetRisk());
  // Left risky: unchecked and stubborn, of which only stubborn is checked.
  EXPECT_EQ(2, manager.CountRisky());
  EXPECT_EQ(1, manager.CountCheckedRisky());
}

TEST_F(ExamineMgrTest, FixOneFixesTheItemWhateverItsStateAndAnUnknownIdReportsNothing) {
  CExamines& examination = AddExamination();
  Add(examination, 1, kLevelImportant);
  FakeItem* target = Add(examination, 2, kLevelOptional);
  // An unchecked item with no risk, to show a fix of one item ignores both.
  target->SetChecked(false, false);
  CExamineMgr& manager = Build();

  // The start is accepted even for an id no examination holds; the run then reports and calls
  // nothing.
  ASSERT_TRUE(manager.StartFixOne(99));
  AwaitThreadEnd();
  EXPECT_TRUE(recorder_.messages.empty());
  EXPECT_TRUE(log_.Entries().empty());

  ASSERT_TRUE(manager.StartFixOne(2));
  // A stop requested right after the start still lets the single item be fixed and reported.
  manager.RequestStop();
  AwaitThreadEnd();
  // The one item is at position 1; a fix of one item posts no done message, hence AwaitThreadEnd.
  ExpectMessages(recorder_.messages, {{WM_EXAM_FIX_ITEM_BEGIN, 2, 1}, {WM_EXAM_FIX_ITEM_END, 2, 1}});  // no done
  EXPECT_EQ((std::vector<std::string>{"fix 2"}), log_.Entries());
  EXPECT_TRUE(target->IsFixed());
}

// The level of the risky items decides, not the risk value they report.
TEST_F(ExamineMgrTest, TheOverallLevelIsThatOfTheHeaviestRiskyItem) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> levelAndRisk;
    int overall;
    int risky;
  };
  // Going by the case names, level 2 is important and level 1 optional; risky items at levels 3
  // and 0 count in lParam but raise no overall level.
  const Case cases[] = {
      {"nothing risky", {{2, 0}, {1, 0}}, kOverallNoProblem, 0},
      {"important only", {{2, 2}}, kOverallImportant, 1},
      {"optional then important", {{1, 1}, {2, 2}, {1, 1}}, kOverallImportant, 3},
      {"optional only", {{1, 1}, {2, 0}, {1, 1}}, kOverallOptionalOnly, 2},
      {"optional item with risk 2", {{1, 2}}, kOverallOptionalOnly, 1},
      {"important item with risk 1", {{2, 1}}, kOverallImportant, 1},
      {"a level of neither kind", {{3, 2}, {0, 1}}, kOverallNoProblem, 2},
  };
  for (const Case& c : cases) {
    CExamines& examination = AddExamination();
    int id = 0;
    // Ids restart at 1 for each case, which is fine since every case builds its own manager.
    for (const auto& [level, risk] : c.levelAndRisk) Add(examination, ++id, level)->riskFound = risk;
    CExamineMgr& manager = Build();
    // Drops the previous case's messages so only this run's terminal one is found.
    recorder_.messages.clear();
    ASSERT_TRUE(manager.StartScan());
    const Notification& done = AwaitTerminal();
    EXPECT_EQ(WM_EXAM_SCAN_DONE, done.message) << c.name;
    EXPECT_EQ(c.overall, done.wParam) << c.name;
    EXPECT_EQ(c.risky, done.lParam) << c.name;
  }
}

TEST_F(ExamineMgrTest, StopDuringAScanCancelsTheItemAndSkipsTheRest) {
  CExamines& guard = AddExamination();
  FakeItem* first = Add(guard, 15, kLevelImportant);
  CExamines& privacy = AddExamination();
  FakeItem* blocking = Add(privacy, 6, kLevelImportant);
  FakeItem* later = Add(privacy, 8, kLevelImportant);
  FakeItem* last = Add(privacy, 7, kLevelOptional);
  first->riskFound = 1;
  // The level is changed after adding, and the done message reflects the changed level, not the
  // one the item was added with.
  first->SetLevel(kLevelOptional);
  // Holds the worker inside this item's scan until it is cancelled.
  blocking->scanWaitMs = kRunTimeoutMs;
  later->SetRisk(2);  // from an earlier run: the reset clears it
  later->riskFound = 2;
  CExamineMgr& manager = Build();

  ASSERT_TRUE(manager.StartScan());
  // The stop must come while the worker is inside the blocking scan, or it would not test
  // cancelling an item in progress.
  ASSERT_TRUE(test::PollUntil([&] { return blocking->scanning.load(); }, kRunTimeoutMs));
  manager.RequestStop();
  AwaitTerminal();

  EXPECT_EQ(1, blocking->cancels.load());
  EXPECT_EQ(0, first->cancels.load());
  EXPECT_EQ(0, later->scans.load());
  EXPECT_EQ(0, last->scans.load());
  // All four are reset because every reset precedes the first scan.
  for (FakeItem* item : {first, blocking, later, last}) EXPECT_EQ(1, item->resets.load()) << item->GetId();
  // Later's risk was cleared by the reset and it was never scanned, so only first counts: optional
  // only, one risky item.
  ExpectRun(WM_EXAM_SCAN_ITEM_BEGIN, {15, 6}, {WM_EXAM_SCAN_STOPPED, kOverallOptionalOnly, 1});
}

TEST_F(ExamineMgrTest, StopDuringAFixAllLeavesTheRestUnfixed) {
  CExamines& examination = AddExamination();
  FakeItem* first = Add(examination, 1, kLevelImportant);
  FakeItem* second = Add(examination, 2, kLevelImportant);
  first->SetRisk(2);
  second->SetRisk(2);
  CExamineMgr& manager = Build();
  recorder_.onMessage = [&](const Notification& n) {
    // Stopping from inside item 1's begin lets item 1 be fixed and reported, but item 2 never
    // begins.
    if (n.message == WM_EXAM_FIX_ITEM_BEGIN) manager.RequestStop();
  };

  ASSERT_TRUE(manager.StartFixAll());
  AwaitTerminal();
  ExpectRun(WM_EXAM_FIX_ITEM_BEGIN, {1}, {WM_EXAM_FIX_STOPPED, 1, 2});
  EXPECT_EQ(0, second->fixes.load());
}

TEST_F(ExamineMgrTest, ARunGoingKeepsItsModeAndRefusesAnotherStart) {
  CExamines& examination = AddExamination();
  FakeItem* item = Add(examination, 1, kLevelImportant);
  item->scanWaitMs = kRunTimeoutMs;
  CExamineMgr& manager = Build();

  ASSERT_TRUE(manager.StartScan());
  ASSERT_TRUE(test::PollUntil([&] { return item->scanning.load(); }, kRunTimeoutMs));
  // Both fix starts are refused while the scan still runs.
  EXPECT_FALSE(manager.StartFixAll());
  EXPECT_FALSE(manager.StartFixOne(1));
  manager.RequestStop();
  EXPECT_EQ(WM_EXAM_SCAN_STOPPED, AwaitTerminal().message);
  EXPECT_EQ(0, item->fixes.load());
  EXPECT_EQ(0, recorder_.Count(WM_EXAM_FIX_ITEM_BEGIN));
}

// A page switches to its busy view and starts the next run as soon as the
// last message of a run arrives, while the worker may still be ending.
TEST_F(ExamineMgrTest, AStartOnTheLastMessageOfARunIsTakenEveryTime) {
  CExamines& examination = AddExamination();
  // Level 1, the optional level according to the level cases.
  Add(examination, 1, 1);
  CExamineMgr& manager = Build();
  constexpr int kRuns = 300;
  int refused = 0;
  for (int run = 0; run < kRuns; ++run) {
    recorder_.messages.clear();
    // Refusals are counted rather than asserted so that all 300 runs are tried; scans and single
    // fixes alternate.
    if (run % 2 == 0 ? !manager.StartScan() : !manager.StartFixOne(1)) ++refused;
    // A fix of one item posts no done message, so its end is the last one it sends.
    const UINT last = run % 2 == 0 ? WM_EXAM_SCAN_DONE : WM_EXAM_FIX_ITEM_END;
    ASSERT_TRUE(PumpUntil([&] { return !Messages(last).empty(); }, kRunTimeoutMs)) << "run " << run;
  }
  EXPECT_EQ(0, refused);
  EXPECT_TRUE(manager.Stop(true, kRunTimeoutMs));
}

TEST_F(ExamineMgrTest, WithoutALiveNotifyWindowRunsCompleteSilently) {
  CExamines& examination = AddExamination();
  FakeItem* item = Add(examination, 1, kLevelImportant);
  item->riskFound = 2;
  CExamineMgr& manager = Build();
  // With no window, a run still reaches every item.
  manager.SetNotifyWindow(nullptr);
  ASSERT_TRUE(manager.StartScan());
  AwaitThreadEnd();
  EXPECT_EQ(1, item->scans.load());

  // A handle whose window is gone.
  HWND gone = nullptr;
  {
    NotifyRecorder other;
    ASSERT_TRUE(other.Create());
    gone = other.Handle();
  }
  manager.SetNotifyWindow(gone);
  ASSERT_TRUE(manager.StartFixAll());
  AwaitThreadEnd();
  EXPECT_EQ(1, item->fixes.load());
  // Nothing strayed to the live recorder either.
  EXPECT_TRUE(recorder_.messages.empty());
}

TEST_F(ExamineMgrTest, FindItemAnswersTheFirstMatchInExaminationOrder) {
  CExamines& first = AddExamination();
  FakeItem* a = Add(first, 5, kLevelOptional);
  // A null examination between the others is skipped both in lookups and in the item total.
  examinations_.push_back(nullptr);
  CExamines& second = AddExamination();
  FakeItem* b = Add(second, 9, kLevelOptional);
  // The second item with id 5 is never returned, because the first examination's match is found
  // first.
  Add(second, 5, kLevelImportant);  // ids are unique per examination only
  CExamineMgr& manager = Build();
  EXPECT_EQ(a, manager.FindItem(5));
  EXPECT_EQ(b, manager.FindItem(9));
  EXPECT_EQ(nullptr, manager.FindItem(1));
  EXPECT_EQ(3, manager.GetItemTotal());
}

// The page's thread may destroy the manager while the worker waits for it to
// answer a begin message; the destructor answers it rather than deadlock.
TEST_F(ExamineMgrTest, DestroyingTheManagerWhileTheWorkerWaitsForThePageEndsTheRun) {
  CExamines& examination = AddExamination();
  Add(examination, 1, kLevelImportant);
  Add(examination, 2, kLevelImportant);
  CExamineMgr& manager = Build();
  ASSERT_TRUE(manager.StartScan());
  // Wait, without answering, until the first begin message is pending.
  for (int i = 0; i < 1000 && (HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) == 0; ++i) ::Sleep(5);
  ASSERT_TRUE(HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE);

  // The destructor must end the run while the worker waits on this thread.
  manager_.reset();
  // Item 1's scan went ahead once the begin was answered; item 2 was reset but never scanned.
  EXPECT_EQ((std::vector<std::string>{"reset 1", "reset 2", "scan 1"}), log_.Entries());
  test::DrainMessages();
  // The fake items report no risk by default, so the stopped run shows no problem and no risky
  // items.
  ExpectRun(WM_EXAM_SCAN_ITEM_BEGIN, {1}, {WM_EXAM_SCAN_STOPPED, kOverallNoProblem, 0});
}

}  // namespace
}  // namespace velamen
