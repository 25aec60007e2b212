/*
 * Tests the privacy-check items and the assembled manager. The first test reads the fixed identity
 * of each item in the guard and privacy examinations by index, without scanning. The fixture
 * builds the manager from a switchable idle protection, the FileTraceFixture environment and an
 * in-memory URL history, with a NotifyRecorder window receiving its messages. Each test run pumps
 * messages until a terminal notification arrives, then reads the order of item-begin notifications
 * and the final counts from the recorder.
 */
#include "privacycheck/PrivacyCheckMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "examine/ExamineMessages.h"
#include "privacycheck/GuardExamine.h"
#include "clean/PrivacyExamine.h"
#include "tests/clean/FileTraceFixture.h"
#include "tests/examine/ExamineFakes.h"
#include "tests/clean/InMemoryUrlHistory.h"
#include "tests/support/MessagePump.h"

namespace velamen {
namespace {

// Bounds both the message pumping and Stop, in milliseconds.
constexpr DWORD kRunTimeoutMs = 20000;

class SwitchableIdleProtection final : public IIdleProtection {
 public:
  // `on` points at the test's flag, which must outlive this object.
  explicit SwitchableIdleProtection(bool* on) : on_(on) {}
  bool IsOn() override { return *on_; }
  // Always succeeds and writes through, so the test sees the effect of Fix in its own variable.
  bool Switch(bool value) override {
    *on_ = value;
    return true;
  }

 private:
  bool* on_;  // the test's
};

TEST(PrivacyCheckItemsTest, EachItemCarriesItsIdentityInTheExaminationsOrder) {
  // No scan runs, so every item shows its at-rest state: risk 0 and the action text for the safe
  // case.
  bool idleOn = true;
  CGuardExamine guard(std::make_unique<SwitchableIdleProtection>(&idleOn));
  CPrivacyExamine privacy(FileTraceEnvironment{},
                          std::make_unique<test::InMemoryUrlHistory>(std::vector<std::wstring>{}));
  const struct {
    const IExamine* examination;
    int index;
    int id;
    int kind;
    int level;
    bool recommended;
    bool defaultChecked;
    const wchar_t* name;
    const wchar_t* icon;
    const wchar_t* title;
    const wchar_t* actionWhenSafe;
  } cases[] = {
      {&guard, 0, 15, 7, 2, true, true, L"闲时防护", L"IDR_ITEM_ICON_IDLE_PROTECT", L"是否开启闲时防护功能", L"已开启"},
      {&privacy, 0, 6, 0, 2, true, true, L"上网看图", L"IDR_ITEM_ICON_NETPIC", L"是否存在需清理的上网看图记录",
       L"无需清理"},
      {&privacy, 1, 8, 1, 2, true, true, L"临时文件", L"IDR_ITEM_ICON_TEMPFILE", L"是否存在需清理的系统临时文件",
       L"无需清理"},
      {&privacy, 2, 7, 2, 1, false, false, L"看片记录", L"IDR_ITEM_ICON_FILM", L"是否存在需清理的上网看片记录",
       L"无需清理"},
      {&privacy, 3, 5, 3, 1, false, false, L"文件访问记录", L"IDR_ITEM_ICON_NET_FILE",
       L"是否存在需清理的文件访问记录", L"无需清理"},
      {&privacy, 4, 9, 4, 1, false, false, L"IE上网隐私", L"IDR_ITEM_ICON_NET_RPIVACY", L"是否存在需清理的上网隐私",
       L"无需清理"},
  };
  EXPECT_EQ(1, guard.GetItemCount());
  EXPECT_EQ(5, privacy.GetItemCount());
  for (const auto& c : cases) {
    const IExamineItem* item = c.examination->GetItem(c.index);
    // Stops before dereferencing a null item, streaming the expected id because the item's own id
    // cannot be read.
    ASSERT_NE(nullptr, item) << c.id;
    SCOPED_TRACE(item->GetId());
    EXPECT_EQ(c.id, item->GetId());
    EXPECT_EQ(c.kind, item->GetKind());
    EXPECT_EQ(c.level, item->GetLevel());
    EXPECT_EQ(c.recommended, item->IsRecommended());
    EXPECT_EQ(c.defaultChecked, item->GetDefaultChecked());
    // The checked state starts at the default.
    EXPECT_EQ(c.defaultChecked, item->IsChecked());
    EXPECT_EQ(c.name, item->GetName());
    EXPECT_EQ(c.name, item->GetFullName());
    EXPECT_EQ(c.icon, item->GetIcon());
    EXPECT_EQ(c.title, item->GetTitle());
    EXPECT_EQ(c.actionWhenSafe, item->GetActionText());
    EXPECT_EQ(0, item->GetRisk());
  }
  EXPECT_EQ(L"空闲时间保护您的数据安全和防入侵", guard.GetItem(0)->GetDescription());
}

// The assembled privacy check on scratch folders, a URL history in memory
// and idle protection the test switches, reporting to a real notify window.
class PrivacyCheckMgrTest : public test::FileTraceFixture {
 protected:
  void SetUp() override {
    // The window is created first so its handle is valid when the manager is made.
    ASSERT_TRUE(recorder_.Create());
    auto history = std::make_unique<test::InMemoryUrlHistory>(std::vector<std::wstring>{L"http://a.example/"});
    // The raw pointer is taken before the history moves into the manager, which owns it from then
    // on.
    history_ = history.get();
    manager_ = MakePrivacyCheckMgr(
        {std::make_unique<SwitchableIdleProtection>(&idleOn_), Environment(), std::move(history)},
        recorder_.Handle());
  }
  void TearDown() override { manager_.reset(); }

  const test::Notification* AwaitTerminal() {
    // After the terminal notification, Stop waits for the worker to finish, and DrainMessages
    // delivers any messages still queued so the recorder's list is complete.
    EXPECT_TRUE(test::PumpUntil([&] { return recorder_.Terminal() != nullptr; }, kRunTimeoutMs));
    EXPECT_TRUE(manager_->Stop(true, kRunTimeoutMs));
    test::DrainMessages();
    return recorder_.Terminal();
  }
  std::vector<int> Ids(UINT message) const {
    std::vector<int> ids;
    for (const test::Notification& n : recorder_.messages) {
      // For the item-begin messages checked here, wParam carries the item id.
      if (n.message == message) ids.push_back(n.wParam);
    }
    return ids;
  }

  bool idleOn_ = false;
  test::InMemoryUrlHistory* history_ = nullptr;  // owned by the manager's item
  test::NotifyRecorder recorder_;
  std::unique_ptr<CExamineMgr> manager_;
};

TEST_F(PrivacyCheckMgrTest, ScansInOrderAndFixesOnlyTheCheckedRiskyItems) {
  // The temporary file and the cached picture make the temporary-files and pictures items risky.
  // The history's one URL makes browser privacy risky, and idleOn_ false makes idle protection
  // risky.
  Write(L"temp\\a.tmp", "1");
  Write(L"cache\\b.png", "2");
  EXPECT_EQ(6, manager_->GetItemTotal());

  ASSERT_TRUE(manager_->StartScan());
  const test::Notification* done = AwaitTerminal();
  ASSERT_NE(nullptr, done);
  // Scan order is the guard item first, then the privacy items by index: 15, 6, 8, 7, 5, 9.
  EXPECT_EQ((std::vector<int>{15, 6, 8, 7, 5, 9}), Ids(WM_EXAM_SCAN_ITEM_BEGIN));
  EXPECT_EQ(WM_EXAM_SCAN_DONE, done->message);
  EXPECT_EQ(kOverallImportant, done->wParam);
  EXPECT_EQ(4, done->lParam) << "idle protection, pictures, temporary files, browser privacy";
  // Of the four risky items, only browser privacy (id 9) is unchecked by default, which leaves
  // three.
  EXPECT_EQ(3, manager_->CountCheckedRisky());

  recorder_.messages.clear();
  ASSERT_TRUE(manager_->StartFixAll());
  done = AwaitTerminal();
  ASSERT_NE(nullptr, done);
  // Fix-all visits only the checked risky items, in scan order.
  EXPECT_EQ((std::vector<int>{15, 6, 8}), Ids(WM_EXAM_FIX_ITEM_BEGIN));
  EXPECT_EQ(WM_EXAM_FIX_DONE, done->message);
  EXPECT_EQ(3, done->wParam);
  EXPECT_EQ(4, done->lParam);
  EXPECT_TRUE(idleOn_);
  EXPECT_FALSE(Exists(L"temp\\a.tmp"));
  EXPECT_FALSE(Exists(L"cache\\b.png"));
  EXPECT_EQ(std::vector<std::wstring>{L"http://a.example/"}, history_->urls) << "browser privacy was unchecked";
  // Afterwards only item 9 is still risky.
  EXPECT_EQ(1, manager_->CountRisky());
  EXPECT_TRUE(manager_->FindItem(9)->NeedsFix());
}

}  // namespace
}  // namespace velamen
