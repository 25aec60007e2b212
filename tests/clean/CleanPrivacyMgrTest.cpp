// The trace-cleaning page's manager and its engine category items, on the
// suite image's engine and privacy items file over a scratch profile.

#include "clean/CleanPrivacyMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clean/CleanListGroups.h"
#include "clean/TraceCleanItem.h"
#include "examine/ExamineMessages.h"
#include "tests/clean/ScratchProfile.h"
#include "tests/examine/ExamineFakes.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"

namespace velamen::test {
namespace {

// Upper bound for one scan or fix to post its final message. Run fails the test if none arrives
// within it.
constexpr DWORD kRunTimeoutMs = 60000;
// Item ids passed to FindItem: 24 is the thumbnail cache engine category and 8 is the temporary
// files item, as listed in the first test.
constexpr int kThumbnailItemId = 24;
constexpr int kTempFilesItemId = 8;
// Folder, relative to the scratch profile, where thumbcache files count as the thumbnail
// category's traces and where an iconcache file serves as a decoy.
constexpr wchar_t kThumbnails[] = L"Local\\Microsoft\\Windows\\Explorer\\";

class CleanPrivacyMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ASSERT failure in SetUp stops the test before its body runs.
    ASSERT_TRUE(registry_.ok());
    ASSERT_TRUE(profile_.ok());
    ASSERT_FALSE(SuiteImageFolder().empty());
  }

  std::unique_ptr<CCleanPrivacyMgr> MakeManager(HWND notify = nullptr) {
    // The notify window is null when a test never waits for scan or fix messages.
    return std::make_unique<CCleanPrivacyMgr>(profile_.BackEnds(SuiteImageFolder()), notify);
  }

  // Runs a scan or a fix to its last message.
  static void Run(CCleanPrivacyMgr& manager, NotifyRecorder& recorder, bool fix) {
    // Old messages are cleared so that Terminal sees only this run's last message.
    recorder.messages.clear();
    ASSERT_TRUE(fix ? manager.StartFixAll() : manager.StartScan());
    // Start* only begins the run. The test then polls the recorder until a terminal message
    // arrives.
    ASSERT_TRUE(PollUntil([&] { return recorder.Terminal() != nullptr; }, kRunTimeoutMs));
  }

  // Members are constructed in declaration order, so the scratch registry exists before
  // ScratchProfile writes its shell folder values.
  ScratchRegistry registry_;
  ScratchProfile profile_;
};

// The expected order is the five file-trace items (ids 6, 8, 7, 5 and 9) followed by the eight
// engine categories 20 to 27, giving 5 + 8 = 13 items. The third field is each item's default
// tick.
TEST_F(CleanPrivacyMgrTest, ListsTheFileTraceItemsThenTheEngineCategoriesInFileOrder) {
  const auto manager = MakeManager();
  EXPECT_TRUE(manager->traceEngine().IsInitialized());
  const struct {
    int id;
    const wchar_t* name;
    bool checked;
  } expected[] = {
      {6, L"上网看图", true},        {8, L"临时文件", true},           {7, L"看片记录", false},
      {5, L"文件访问记录", false},   {9, L"IE上网隐私", false},        {20, L"Google Chrome", true},
      {21, L"Microsoft Edge", true}, {22, L"Opera", true},             {23, L"Mozilla Firefox", true},
      {24, L"缩略图缓存", true},     {25, L"跳转列表", true},          {26, L"最近使用记录", true},
      {27, L"剪贴板", false},
  };
  ASSERT_EQ(manager->GetItemTotal(), static_cast<int>(std::size(expected)));
  // Only the eight engine categories belong to traceExamine.
  EXPECT_EQ(manager->traceExamine().GetItemCount(), 8);
  for (const auto& e : expected) {
    const IExamineItem* item = manager->FindItem(e.id);
    ASSERT_NE(item, nullptr) << e.id;
    EXPECT_EQ(item->GetName(), e.name);
    EXPECT_EQ(item->IsChecked(), e.checked) << e.id;
  }
  // Index 0 of the engine categories is the first one in the items file, Chrome.
  const IExamineItem* chrome = manager->traceExamine().GetItem(0);
  EXPECT_EQ(chrome->GetLevel(), kLevelOptional);
  EXPECT_EQ(chrome->GetIcon(), L"IDR_ICON_BROWSR_CHROME");
  EXPECT_EQ(chrome->GetSoftId(), L"chrome");
  EXPECT_EQ(chrome->GetFullName(), L"Google Chrome 浏览器的缓存、Cookie 和历史记录");
  EXPECT_EQ(chrome->GetDescription(), L"");
}

// Two degraded setups. Without the items file only the five file-trace items are listed, yet the
// engine still loads. Without the engine all 13 items are listed, but the categories do nothing.
TEST_F(CleanPrivacyMgrTest, WithoutTheItemsFileOrTheEngineTheFileTracesRemain) {
  ScratchFolder emptySuite;
  const struct {
    const char* what;
    std::wstring suiteFolder;  // where the privacy items file is looked for
    std::wstring programPath;  // the engine lies beside its suite
    int items;
    bool engine;
  } cases[] = {
      {"no items file", emptySuite.path().wstring(), SuiteImageFolder() + L"\\sentinel\\Velamen.exe", 5, true},
      {"no engine", SuiteImageFolder(), emptySuite.Child(L"sentinel\\Velamen.exe"), 13, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Back ends are rebuilt for each case because the manager takes them by move.
    CleanPrivacyBackEnds backEnds = profile_.BackEnds(SuiteImageFolder());
    backEnds.suiteFolder = c.suiteFolder;
    backEnds.programPath = c.programPath;
    // A real thumbnail trace is present, so a category that deleted anything would be caught.
    profile_.Write(std::wstring(kThumbnails) + L"thumbcache_32.db");
    CCleanPrivacyMgr manager(std::move(backEnds));
    EXPECT_EQ(manager.GetItemTotal(), c.items);
    EXPECT_EQ(manager.traceEngine().IsInitialized(), c.engine);
    // In the no-items-file case id 24 is absent and this block is skipped.
    if (IExamineItem* thumbnails = manager.FindItem(kThumbnailItemId)) {
      // Without the engine a category finds nothing and is never listed.
      EXPECT_EQ(thumbnails->Scan(), S_OK);
      EXPECT_EQ(thumbnails->GetRisk(), 0);
      EXPECT_FALSE(CleanListPlaceOf(*thumbnails));
      EXPECT_EQ(thumbnails->Fix(), S_OK);
      EXPECT_TRUE(profile_.Exists(std::wstring(kThumbnails) + L"thumbcache_32.db"));
    }
  }
}

// On an empty profile the thumbnail category scans to risk 0 and is not listed at all. After three
// thumbcache files are written, a rescan gives risk 2 and places it in the optional group. The fix
// then deletes only those files.
TEST_F(CleanPrivacyMgrTest, ACategoryFoundEmptyIsListedOnceAScanFindsItsTraces) {
  const auto manager = MakeManager();
  IExamineItem* thumbnails = manager->FindItem(kThumbnailItemId);
  ASSERT_NE(thumbnails, nullptr);
  // Reset before each Scan clears the previous run's findings.
  thumbnails->Reset();
  ASSERT_EQ(thumbnails->Scan(), S_OK);
  EXPECT_EQ(thumbnails->GetRisk(), 0);
  EXPECT_FALSE(thumbnails->HasResult());
  EXPECT_FALSE(CleanListPlaceOf(*thumbnails)) << "an empty category is not even a safe item";

  for (const wchar_t* name : {L"thumbcache_32.db", L"thumbcache_96.db", L"thumbcache_idx.db"}) {
    profile_.Write(kThumbnails + std::wstring(name));
  }
  profile_.Write(std::wstring(kThumbnails) + L"iconcache_16.db");  // not a trace of the category
  thumbnails->Reset();
  ASSERT_EQ(thumbnails->Scan(), S_OK);
  EXPECT_EQ(thumbnails->GetRisk(), 2);
  EXPECT_FALSE(thumbnails->HasResult()) << "nothing sets the flag back";
  // The place follows risk and level even though HasResult stays false. The CleanListPlaceTest
  // table confirms that risk 2 at level 1 is optional whether or not a result is set.
  const std::optional<RowPlace> place = CleanListPlaceOf(*thumbnails);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->group, kOptionalGroup);
  EXPECT_TRUE(place->risky);
  ASSERT_EQ(thumbnails->GetDetailCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const DetailPtr row = thumbnails->GetDetail(i);
    EXPECT_EQ(row->GetText().rfind(profile_.Path(kThumbnails) + L"thumbcache_", 0), 0u) << i;
    EXPECT_EQ(row->GetDisplayText(), row->GetText());
    EXPECT_TRUE(row->IsChecked());
    EXPECT_FALSE(row->IsPlaceholder());
    EXPECT_FALSE(row->CanCheck()) << "the engine cleans a category whole";
  }
  // Unticking the category unticks its rows with it.
  thumbnails->SetChecked(false, true);
  EXPECT_FALSE(thumbnails->GetDetail(2)->IsChecked());
  thumbnails->SetChecked(true, true);

  // A successful fix clears the risk, marks the item fixed and drops all its rows.
  EXPECT_EQ(thumbnails->Fix(), S_OK);
  EXPECT_EQ(thumbnails->GetRisk(), 0);
  EXPECT_TRUE(thumbnails->IsFixed());
  EXPECT_EQ(thumbnails->GetDetailCount(), 0);
  EXPECT_FALSE(profile_.Exists(std::wstring(kThumbnails) + L"thumbcache_96.db"));
  EXPECT_TRUE(profile_.Exists(std::wstring(kThumbnails) + L"iconcache_16.db"));
}

// An item with a null engine still scans successfully, reporting a result with nothing found. Its
// fix fails with E_FAIL, yet the item is still marked fixed.
TEST_F(CleanPrivacyMgrTest, AnItemWithoutAnEngineChangesNothingAndItsFixFails) {
  TraceCleanItemSettings settings;
  settings.id = 30;
  settings.categoryId = L"thumbcache";
  CTraceCleanItem item(settings, nullptr);
  EXPECT_EQ(item.Scan(), S_OK);
  EXPECT_TRUE(item.HasResult());
  EXPECT_EQ(item.GetRisk(), 0);
  EXPECT_EQ(item.Fix(), E_FAIL);
  EXPECT_TRUE(item.IsFixed());
}

TEST_F(CleanPrivacyMgrTest, AFixLeavingOneCheckedItemRiskyCountsOnlyTheOther) {
  // Two temp files and one thumbnail trace make the two checked risky items: the temp files item
  // and the thumbnail category.
  profile_.Write(L"Temp\\one.tmp");
  profile_.Write(L"Temp\\two.tmp");
  profile_.Write(std::wstring(kThumbnails) + L"thumbcache_32.db");
  NotifyRecorder recorder;
  ASSERT_TRUE(recorder.Create());
  const auto manager = MakeManager(recorder.Handle());
  Run(*manager, recorder, false);
  ASSERT_EQ(recorder.Terminal()->message, WM_EXAM_SCAN_DONE);
  // The clipboard category, unticked by default, may hold the session's text.
  const int riskyAtStart = manager->CountRisky();
  ASSERT_EQ(manager->CountCheckedRisky(), 2);

  // The user unticks one temporary file in the detail dialog: it stays, and
  // with it the item's risk.
  IExamineItem* temp = manager->FindItem(kTempFilesItemId);
  ASSERT_EQ(temp->GetDetailCount(), 2);
  // The full path is kept so the survivor can be checked directly with GetFileAttributesW.
  const std::wstring kept = temp->GetDetail(0)->GetDisplayText();
  temp->GetDetail(0)->SetChecked(false);

  Run(*manager, recorder, true);
  const Notification* done = recorder.Terminal();
  EXPECT_EQ(done->message, WM_EXAM_FIX_DONE);
  // wParam counts items made safe, here only the thumbnail category. lParam is the risky total
  // captured before the fix.
  EXPECT_EQ(done->wParam, 1) << "items now safe";
  EXPECT_EQ(done->lParam, riskyAtStart) << "risky when the fix began";
  EXPECT_EQ(temp->GetRisk(), 2);
  EXPECT_EQ(manager->FindItem(kThumbnailItemId)->GetRisk(), 0);
  EXPECT_NE(::GetFileAttributesW(kept.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(profile_.Exists(std::wstring(kThumbnails) + L"thumbcache_32.db"));
}

// Decision table for CleanListPlaceOf. Risk 0 is listed as safe only when the item has a result. A
// risky item goes to the optional group at level 1 and the fix group at level 2, whatever its
// result. Level 3 is never listed. Every listed risky item is flagged risky.
TEST(CleanListPlaceTest, SafeItemsByResultRiskyItemsByLevel) {
  // A local subclass sets the protected state directly so that each combination can be fed in.
  class Item final : public CExamineItemBase {
   public:
    Item(int risk, int level, bool hasResult) : CExamineItemBase(1) {
      risk_ = risk;
      level_ = level;
      hasResult_ = hasResult;
    }
  };
  const struct {
    int risk;
    int level;
    bool hasResult;
    LONG group;  // -1: not listed
    bool flags;
  } cases[] = {
      {0, 1, true, kSafeGroup, false},  {0, 2, false, -1, false},
      {2, 1, true, kOptionalGroup, true}, {2, 1, false, kOptionalGroup, true},
      {2, 2, true, kFixGroup, true},    {1, 2, true, kFixGroup, true},
      {2, 3, true, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.risk << "/" << c.level << "/" << c.hasResult);
    const std::optional<RowPlace> place = CleanListPlaceOf(Item(c.risk, c.level, c.hasResult));
    // A place exists exactly when the case expects a group, meaning a group value of 0 or more.
    ASSERT_EQ(place.has_value(), c.group >= 0);
    if (!place) continue;
    EXPECT_EQ(place->group, c.group);
    EXPECT_EQ(place->risky, c.flags);
  }
}

}  // namespace
}  // namespace velamen::test
