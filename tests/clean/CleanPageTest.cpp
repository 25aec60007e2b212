// The trace-cleaning page end to end: the main window with the program's
// pages, drawn by the built UI host from the skin in the suite image; the
// page's manager scans and cleans a scratch profile with the image's
// cleaning engine and privacy items file. Clicks go through the UI host's
// automation exactly as mouse clicks do.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/MainDlg.h"
#include "clean/CleanListGroups.h"
#include "clean/CleanPrivacyPage.h"
#include "tests/clean/ScratchProfile.h"
#include "tests/mainwindow/PageHost.h"
#include "tests/support/MessagePump.h"
#include "tests/support/OwnWindow.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"
#include "tests/ui/ImageUiHost.h"
#include "tests/ui/Screenshot.h"
#include "ui/MessageLoop.h"
#include "ui/ResourceManager.h"
#include "ui/SkinModalDialog.h"
#include "ui/SkinPaths.h"
#include "ui/UiHost.h"
#include "ui/UiRoot.h"

namespace velamen {
namespace {

constexpr DWORD kRunTimeoutMs = 60000;
constexpr wchar_t kThumbnails[] = L"Local\\Microsoft\\Windows\\Explorer\\";
constexpr wchar_t kChromeProfile[] = L"Local\\Google\\Chrome\\User Data\\Default\\";
constexpr int kTempFilesId = 8;
constexpr int kChromeId = 20;
constexpr int kThumbnailsId = 24;

// What one group of the list shows: its id and its rows' item names.
struct GroupView {
  LONG id;
  std::vector<std::wstring> names;
  bool operator==(const GroupView&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GroupView& group) {
  out << group.id << ":";
  for (const std::wstring& name : group.names) out << " [" << name.size() << " chars]";
  return out;
}

class CleanPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registry_.ok());
    ASSERT_TRUE(profile_.ok());
    ASSERT_TRUE(test::BindImageUiHost(&automation_));
  }

  void TearDown() override {
    dialog_.reset();
    PublishProcessUiRoot(nullptr);
  }

  // Opens the main window and selects the trace-cleaning page.
  void OpenPage() {
    CleanPrivacyPageEnvironment environment;
    environment.makeManager = [this](HWND notifyWindow) {
      return std::make_unique<CCleanPrivacyMgr>(profile_.BackEnds(test::SuiteImageFolder()), notifyWindow);
    };
    environment.report = [this](const std::wstring& value) { reports_.push_back(value); };
    environment.suiteFolder = test::SuiteImageFolder();
    environment.scale = UiHostScale();
    dialog_ = std::make_unique<CMainDlg>(test::MainWindowWithPage(
        kCleanPrivacyIndex, [this, environment](ISkinRoot* uiRoot, HBITMAP tabIcon, const std::wstring& folder) {
          return page_ = new CCleanPrivacyPage(uiRoot, tabIcon, folder, environment);
        }));
    ASSERT_NE(dialog_->Create(loop_), nullptr);
    SelectTab(kCleanPrivacyIndex);
  }

  HWND window() const { return dialog_->window(); }

  void SelectTab(int index) {
    ASSERT_TRUE(test::SelectPageTab(window(), index));
    ASSERT_EQ(dialog_->functions()->current(), index);
  }

  ComPtr<IElementSnapshot> Snapshot() {
    ComPtr<IElementSnapshot> snapshot;
    automation_->Snapshot(window(), snapshot.Put());
    return snapshot;
  }

  std::wstring Text(LONG id) {
    ComPtr<IElementSnapshot> snapshot = Snapshot();
    const LONG index = snapshot ? snapshot->FindById(id) : -1;
    wchar_t text[256] = {};
    if (index >= 0) snapshot->GetText(static_cast<UINT>(index), text, ARRAYSIZE(text));
    return text;
  }

  std::wstring Image(LONG id) {
    ComPtr<IElementSnapshot> snapshot = Snapshot();
    const LONG index = snapshot ? snapshot->FindById(id) : -1;
    wchar_t key[64] = {};
    if (index >= 0) snapshot->GetImage(static_cast<UINT>(index), key, ARRAYSIZE(key));
    return key;
  }

  bool Shown(LONG id) {
    ComPtr<IElementSnapshot> snapshot = Snapshot();
    const LONG index = snapshot ? snapshot->FindById(id) : -1;
    SkinElementInfo info{};
    return index >= 0 && snapshot->GetInfo(static_cast<UINT>(index), &info) && info.shown;
  }

  // Clicks a control as the mouse does; false when it is not shown and enabled.
  bool Click(LONG id) {
    const bool clicked = SUCCEEDED(automation_->ClickById(window(), id));
    test::PumpFor(50);
    return clicked;
  }

  // Scans and waits for the result view.
  void Scan() {
    ASSERT_TRUE(Click(kCleanScanCommand));
    ASSERT_TRUE(test::PumpUntil([&] { return Shown(kCleanResultPanelId); }, kRunTimeoutMs));
    EXPECT_FALSE(page_->manager()->IsRunning() && Shown(kCleanStopCommand));
  }

  std::vector<GroupView> Groups() const {
    std::vector<GroupView> groups;
    CScanList* list = page_->list();
    for (size_t g = 0; list != nullptr && g < list->GetGroupCount(); ++g) {
      const CScanListGroup* group = list->GetGroup(g);
      GroupView view{group->id(), {}};
      for (size_t r = 0; r < group->GetRowCount(); ++r) view.names.push_back(group->GetRow(r)->item().GetName());
      groups.push_back(view);
    }
    return groups;
  }

  // The automation path of the shown element with the id in the row that
  // shows `name`; empty when that row is not on the screen.
  std::wstring RowElementPath(const std::wstring& name, LONG id) {
    ComPtr<IElementSnapshot> snapshot = Snapshot();
    std::wstring rowPath;
    for (UINT i = 0; snapshot && i < snapshot->GetCount() && rowPath.empty(); ++i) {
      SkinElementInfo info{};
      wchar_t text[128] = {}, path[64] = {};
      snapshot->GetText(i, text, ARRAYSIZE(text));
      if (!snapshot->GetInfo(i, &info) || !info.shown || info.id != kScanRowNameId || name != text) continue;
      snapshot->GetPath(i, path, ARRAYSIZE(path));
      rowPath = path;
      rowPath.erase(rowPath.find_last_of(L'/') + 1);
    }
    for (UINT i = 0; snapshot && !rowPath.empty() && i < snapshot->GetCount(); ++i) {
      SkinElementInfo info{};
      wchar_t path[64] = {};
      snapshot->GetPath(i, path, ARRAYSIZE(path));
      if (snapshot->GetInfo(i, &info) && info.shown && info.id == id && std::wstring(path).rfind(rowPath, 0) == 0) {
        return path;
      }
    }
    return {};
  }

  bool ClickRowCheckBox(const std::wstring& name) {
    const std::wstring path = RowElementPath(name, kScanRowCheckId);
    const bool clicked = !path.empty() && SUCCEEDED(automation_->Click(window(), path.c_str()));
    test::PumpFor(100);
    return clicked;
  }

  // Saves what the window shows once the host has drawn the latest changes,
  // the pointer off the rows.
  void SaveScreenshot(const wchar_t* name) {
    RECT frame{};
    ::GetWindowRect(window(), &frame);
    ::SetCursorPos(frame.right - 24, frame.bottom - 24);
    test::PumpFor(800);
    test::SaveWindowScreenshot(window(), name);
  }

  test::ScratchRegistry registry_;
  test::ScratchProfile profile_;
  ComPtr<ISkinAutomation> automation_;
  std::vector<std::wstring> reports_;
  MessageLoop loop_;
  CCleanPrivacyPage* page_ = nullptr;  // owned by the main window's pages
  std::unique_ptr<CMainDlg> dialog_;
};

TEST_F(CleanPageTest, ScanUncheckACategoryFixAndScanAgain) {
  profile_.Write(L"Temp\\one.tmp");
  profile_.Write(L"Temp\\two.tmp");
  profile_.Write(std::wstring(kThumbnails) + L"thumbcache_32.db");
  profile_.Write(std::wstring(kThumbnails) + L"thumbcache_96.db");
  profile_.Write(std::wstring(kChromeProfile) + L"History");
  profile_.Write(std::wstring(kChromeProfile) + L"Network\\Cookies");
  OpenPage();

  // The start view: what a scan looks at, and the scan button.
  EXPECT_EQ(Text(kCleanTitleId), L"IDS_PROTECT_SCAN_TITLE");
  EXPECT_TRUE(Shown(kCleanStartPanelId));
  EXPECT_TRUE(Shown(kCleanScanCommand));
  EXPECT_FALSE(Shown(kCleanListId));
  EXPECT_FALSE(Shown(kCleanResultPanelId));
  EXPECT_EQ(reports_, std::vector<std::wstring>{L"tab_clean"});
  SaveScreenshot(L"clean-page-start");

  Scan();
  // The list fills as items end: the safe ones collapsed first, then the
  // important risk, then the categories that found traces. Categories that
  // found nothing are not listed at all.
  const std::vector<GroupView> expected = {
      {kSafeGroup, {L"上网看图", L"看片记录", L"文件访问记录", L"IE上网隐私"}},
      {kFixGroup, {L"临时文件"}},
      {kOptionalGroup, {L"Google Chrome", L"缩略图缓存"}},
  };
  EXPECT_EQ(Groups(), expected);
  EXPECT_EQ(Text(kCleanTitleId), L"IDS_PROTECT_SCAN_RESULT_TITLE");
  EXPECT_EQ(Text(kCleanDescriptionId), L"共检查 7 项，其中 3 项存在隐私风险");
  EXPECT_EQ(Image(kCleanHeaderIconId), L"IDI_TOP_SCAN_RST_ERROR");
  EXPECT_TRUE(Shown(kCleanFixPanelId));
  EXPECT_FALSE(Shown(kCleanProgressPanelId));
  EXPECT_FALSE(Shown(kCleanStopCommand));
  EXPECT_TRUE(page_->list()->IsEnabled());
  SaveScreenshot(L"clean-page-result");

  // Chrome unticked in its row; one temporary file unticked as the detail
  // dialog does: that file stays, and the temporary files stay risky.
  ASSERT_TRUE(ClickRowCheckBox(L"Google Chrome"));
  CCleanPrivacyMgr& manager = *page_->manager();
  EXPECT_FALSE(manager.FindItem(kChromeId)->IsChecked());
  IExamineItem* temp = manager.FindItem(kTempFilesId);
  ASSERT_EQ(temp->GetDetailCount(), 2);
  const std::wstring kept = temp->GetDetail(0)->GetDisplayText();
  temp->GetDetail(0)->SetChecked(false);

  ASSERT_TRUE(Click(kCleanFixCommand));
  ASSERT_TRUE(test::PumpUntil([&] { return page_->state() == CleanPageState::kFixFinished; }, kRunTimeoutMs));
  EXPECT_EQ(Text(kCleanDescriptionId), L"共发现 3 项隐私痕迹，已清理 1 项") << "risky at start, then now safe";
  EXPECT_FALSE(profile_.Exists(std::wstring(kThumbnails) + L"thumbcache_32.db"));
  EXPECT_TRUE(profile_.Exists(std::wstring(kChromeProfile) + L"History")) << "an unticked category is kept";
  EXPECT_NE(::GetFileAttributesW(kept.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(Shown(kCleanDoneCommand));
  EXPECT_FALSE(Shown(kCleanBackCommand));
  EXPECT_TRUE(Shown(kCleanFixPanelId)) << "what was left can be cleaned still";
  SaveScreenshot(L"clean-page-fixed");

  ASSERT_TRUE(Click(kCleanDoneCommand));
  EXPECT_EQ(Text(kCleanTitleId), L"IDS_PROTECT_SCAN_TITLE");
  EXPECT_FALSE(Shown(kCleanListId));
  EXPECT_TRUE(Groups().empty());

  Scan();
  const std::vector<GroupView> rescanned = {
      {kSafeGroup, {L"上网看图", L"看片记录", L"文件访问记录", L"IE上网隐私"}},
      {kFixGroup, {L"临时文件"}},
      {kOptionalGroup, {L"Google Chrome"}},
  };
  EXPECT_EQ(Groups(), rescanned);
  EXPECT_EQ(temp->GetDetailCount(), 1);
  EXPECT_TRUE(manager.FindItem(kChromeId)->IsChecked()) << "a new scan starts from the defaults";
  EXPECT_EQ(reports_, (std::vector<std::wstring>{L"tab_clean", L"click_clean_scan", L"click_clean_fix",
                                                 L"click_clean_scan"}));
}

TEST_F(CleanPageTest, AScanFindingNothingSaysSoAndOffersNoFix) {
  OpenPage();
  Scan();
  EXPECT_EQ(Text(kCleanTitleId), L"IDS_PROTECT_SCAN_NO_RESULT_TITLE");
  EXPECT_EQ(Text(kCleanDescriptionId), L"IDS_PROTECT_SCAN_NO_RESULT_DESC");
  EXPECT_EQ(Image(kCleanHeaderIconId), L"IDI_TOP_SCAN_RST_OK");
  EXPECT_FALSE(Shown(kCleanFixPanelId));
  EXPECT_TRUE(Shown(kCleanBackCommand));
  ASSERT_EQ(Groups().size(), 1u);
  EXPECT_EQ(Groups()[0].id, kSafeGroup);
  SaveScreenshot(L"clean-page-nothing-found");

  // A fix with nothing risky does nothing.
  page_->OnSiteEvent(WM_COMMAND, kCleanFixCommand, 0, nullptr);
  EXPECT_FALSE(page_->manager()->IsRunning());
  EXPECT_EQ(reports_, (std::vector<std::wstring>{L"tab_clean", L"click_clean_scan"}));

  ASSERT_TRUE(Click(kCleanBackCommand));
  EXPECT_EQ(page_->state(), CleanPageState::kStart);
  EXPECT_TRUE(Shown(kCleanStartPanelId));
}

TEST_F(CleanPageTest, ARunningScanShowsItsProgressAndItsStopButton) {
  profile_.Write(L"Temp\\one.tmp");
  OpenPage();
  // The page changes at once, before the worker has reported anything.
  page_->OnSiteEvent(WM_COMMAND, kCleanScanCommand, 0, nullptr);
  EXPECT_TRUE(Shown(kCleanStopCommand));
  EXPECT_FALSE(Shown(kCleanScanCommand));
  EXPECT_FALSE(Shown(kCleanStartPanelId));
  EXPECT_TRUE(Shown(kCleanProgressPanelId));
  EXPECT_TRUE(Shown(kCleanTopAnimationId));
  EXPECT_FALSE(Shown(kCleanHeaderIconId));
  EXPECT_EQ(Text(kCleanPercentId), L"1%") << "the first item's share, as the bar starts";
  EXPECT_TRUE(Shown(kCleanPercentId));
  EXPECT_FALSE(page_->list()->IsEnabled());
  bool saved = false;
  ASSERT_TRUE(test::PumpUntil(
      [&] {
        if (!saved && page_->list()->GetRowCount() > 0 && page_->manager()->IsRunning()) {
          saved = test::SaveWindowScreenshot(window(), L"clean-page-scanning");
        }
        return Shown(kCleanResultPanelId);
      },
      kRunTimeoutMs));
  EXPECT_EQ(Text(kCleanPercentId), L"100%");
  EXPECT_FALSE(Shown(kCleanPercentId));
  EXPECT_FALSE(Shown(kCleanTopAnimationId));
  EXPECT_TRUE(Shown(kCleanHeaderIconId));
}

// A stop asked for before the page has heard of the first item: that item
// may still run to its end, and nothing after it is scanned.
TEST_F(CleanPageTest, StopEndsTheScanAfterTheItemAtWork) {
  profile_.Write(L"Temp\\one.tmp");
  profile_.Write(std::wstring(kThumbnails) + L"thumbcache_32.db");
  OpenPage();
  page_->OnSiteEvent(WM_COMMAND, kCleanScanCommand, 0, nullptr);
  page_->OnSiteEvent(WM_COMMAND, kCleanStopCommand, 0, nullptr);
  ASSERT_TRUE(test::PumpUntil([&] { return Shown(kCleanResultPanelId); }, kRunTimeoutMs));
  EXPECT_FALSE(page_->manager()->IsRunning());
  EXPECT_FALSE(Shown(kCleanStopCommand));
  EXPECT_FALSE(Shown(kCleanProgressPanelId));
  EXPECT_TRUE(page_->list()->IsEnabled());
  EXPECT_LE(page_->list()->GetRowCount(), 1u);
  EXPECT_EQ(page_->manager()->FindItem(kThumbnailsId)->GetRisk(), 0) << "the category after the stop was not scanned";
}

// The window closes while the worker is at work: the page ends the run
// before anything it reports to goes away.
TEST_F(CleanPageTest, ClosingTheWindowDuringAScanEndsTheRunFirst) {
  profile_.Write(L"Temp\\one.tmp");
  OpenPage();
  page_->OnSiteEvent(WM_COMMAND, kCleanScanCommand, 0, nullptr);
  test::PumpUntil([&] { return page_->list()->GetRowCount() > 0; }, kRunTimeoutMs);
  ::SendMessageW(window(), WM_CLOSE, 0, 0);
  page_ = nullptr;
  dialog_.reset();
  test::PumpFor(200);
  EXPECT_TRUE(profile_.Exists(L"Temp\\one.tmp")) << "a scan deletes nothing";
}

TEST_F(CleanPageTest, ARowOpensWhatItsItemFoundInTheDetailDialog) {
  for (const wchar_t* name : {L"thumbcache_32.db", L"thumbcache_96.db", L"thumbcache_idx.db"}) {
    profile_.Write(kThumbnails + std::wstring(name));
  }
  OpenPage();
  Scan();
  // The row itself, where a click on its texts lands.
  std::wstring rowPath = RowElementPath(L"缩略图缓存", kScanRowNameId);
  ASSERT_FALSE(rowPath.empty());
  rowPath.erase(rowPath.find_last_of(L'/'));

  std::atomic<bool> done{false};
  std::wstring count;
  std::thread helper([&] {
    HWND box = nullptr;
    for (int i = 0; i < 400 && (box == nullptr || !::IsWindowVisible(box)); ++i, ::Sleep(25)) {
      box = test::FindOwnWindow(kSkinDialogClass, L"缩略图缓存");
    }
    ComPtr<IElementSnapshot> snapshot;
    if (box != nullptr && SUCCEEDED(automation_->Snapshot(box, snapshot.Put()))) {
      const LONG index = snapshot->FindById(kScanDetailCountId);
      wchar_t text[64] = {};
      if (index >= 0) snapshot->GetText(static_cast<UINT>(index), text, ARRAYSIZE(text));
      count = text;
      test::SaveWindowScreenshot(box, L"clean-page-detail");
      automation_->ClickById(box, kScanDetailCloseId);
    }
    done = true;
  });
  ASSERT_TRUE(SUCCEEDED(automation_->Click(window(), rowPath.c_str())));
  EXPECT_TRUE(test::PumpUntil(
      [&] { return done && !::IsWindow(test::FindOwnWindow(kSkinDialogClass, L"缩略图缓存")); }, 20000));
  helper.join();
  EXPECT_EQ(count, L"共发现 3 项");
  EXPECT_TRUE(Shown(kCleanFixPanelId)) << "the page is as it was";
}

}  // namespace
}  // namespace velamen
