/*
 * Tests the four file-trace exam items and the browser-privacy item. Each trace item asks an
 * IPrivacyState examiner to scan one row type and shows the examiner's own rows as its details. On
 * Fix it has the examiner clean that type, after which the tests expect risk, description and
 * action text to follow what is left. FakePrivacyState drops only checked rows on a clean, so a
 * test can tell whether a fix kept the user's unchecked rows. One TraceCase table drives the same
 * tests through all four items.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "clean/PrivacyState.h"
#include "common/RegKey.h"
#include "examine/DetailBase.h"
#include "clean/InternalExamItems.h"
#include "clean/NetPrivacyExamItem.h"
#include "tests/clean/InMemoryUrlHistory.h"
#include "tests/support/ScratchRegistry.h"

namespace velamen {
namespace {

// Start of each item's description before a scan finds anything; each case appends its own
// subject.
constexpr wchar_t kCheckPrefix[] = L"[.]color=rgb(51,51,51)[/.]检查是否存在可以清理的";

// Builds the description expected after a scan finds count rows, with the count between two
// marked-up runs and what at the end.
std::wstring Result(int count, const wchar_t* what) {
  return L"[.]color=rgb(51,51,51)[/.]存在[.]color=rgb(255,102,51)[/.] " + std::to_wstring(count) +
         L" [.]color=rgb(51,51,51)[/.]条" + what;
}

// A trace examiner whose rows a test puts in by type; a clean drops the
// checked rows of the type, as the real ones delete what they name.
class FakePrivacyState final : public IPrivacyState {
 public:
  // Rows are named row0, row1 and so on within each call, so a second Put of one type repeats
  // names.
  void Put(int type, int count) {
    for (int i = 0; i < count; ++i) {
      rows_[type].push_back(std::make_shared<CDetailBase>(L"row" + std::to_wstring(i), L"row" + std::to_wstring(i)));
    }
  }

  // Scan only reports rows already put; it finds nothing of its own.
  HRESULT Scan(int type, int* count) override {
    *count = GetCount(type);
    return S_OK;
  }
  HRESULT Stop(int type) override {
    stops.push_back(type);
    return S_OK;
  }
  // Records the type, then drops only that type's checked rows; a type never put gains an empty
  // entry.
  HRESULT Clean(int type) override {
    cleans.push_back(type);
    std::erase_if(rows_[type], [](const DetailPtr& row) { return row->IsChecked(); });
    return S_OK;
  }
  int GetCount(int type) const override {
    const auto found = rows_.find(type);
    return found == rows_.end() ? 0 : static_cast<int>(found->second.size());
  }
  // An index out of range gives null.
  DetailPtr GetDetail(int type, int index) const override {
    if (index < 0 || index >= GetCount(type)) return nullptr;
    return rows_.at(type)[static_cast<size_t>(index)];
  }

  // The types passed to Stop and Clean, in call order.
  std::vector<int> stops;
  std::vector<int> cleans;

 private:
  std::map<int, std::vector<DetailPtr>> rows_;
};

// How each file-trace item scans and fixes.
struct TraceCase {
  const char* label;
  std::function<std::unique_ptr<CTraceExamItem>(IPrivacyState*)> make;
  int type;
  int riskFound;
  bool defaultChecked;
  std::wstring checkText;
  std::wstring result3;  // the description for three rows
  const wchar_t* actionWhenRisky;
  // Whether a fix that clears every row sets the description back to the check text or leaves the
  // scan's result.
  bool fullFixRestoresCheckText;
  HRESULT fixStatus;
  HRESULT fixStatusWithoutExaminer;
};

template <typename Item>
std::function<std::unique_ptr<CTraceExamItem>(IPrivacyState*)> Maker() {
  return [](IPrivacyState* examiner) { return std::make_unique<Item>(examiner); };
}

// Types 3, 5, 6 and 4 belong to the items in table order. Items checked by default report risk 2
// when rows are found, the others 1. Only the file-access item's Fix answers differently with and
// without an examiner.
const std::vector<TraceCase>& Cases() {
  static const std::vector<TraceCase> cases = {
      {"web pictures", Maker<CNetPictureExamItem>(), 3, 2, true, kCheckPrefix + std::wstring(L"上网看图记录"),
       Result(3, L"可清理掉的上网图片记录"), L"立即清理", true, E_FAIL, E_FAIL},
      {"temporary files", Maker<CTempFileExamItem>(), 5, 2, true, kCheckPrefix + std::wstring(L"临时文件"),
       Result(3, L"可清理掉的临时文件"), L"立即清理", true, S_OK, S_OK},
      {"web videos", Maker<CNetVideoExamItem>(), 6, 1, false, kCheckPrefix + std::wstring(L"上网看片记录"),
       Result(3, L"可清理的电影记录"), L"选择清理", true, E_FAIL, E_FAIL},
      {"file access", Maker<CFileAccessExamItem>(), 4, 1, false, kCheckPrefix + std::wstring(L"最近访问文件记录"),
       Result(3, L"可清理掉的文件访问记录"), L"选择清理", false, S_OK, E_FAIL},
  };
  return cases;
}

TEST(TraceExamItemTest, AFullFixClearsTheRiskAndFollowsTheItemsWayWithTheDescription) {
  for (const TraceCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    FakePrivacyState examiner;
    examiner.Put(c.type, 3);
    // Type 3's case uses 4 for the other rows, since 3 is its own.
    examiner.Put(c.type == 3 ? 4 : 3, 2);  // another type's rows are none of its business
    auto item = c.make(&examiner);
    EXPECT_EQ(c.defaultChecked, item->IsChecked());
    // Checked before the scan, so every row it brings in is checked too.
    item->SetChecked(true, true);

    ASSERT_EQ(S_OK, item->Scan());
    EXPECT_EQ(c.riskFound, item->GetRisk());
    EXPECT_EQ(c.result3, item->GetDescription());
    EXPECT_EQ(c.actionWhenRisky, item->GetActionText());
    ASSERT_EQ(3, item->GetDetailCount());
    for (int i = 0; i < 3; ++i) {
      // The same pointers, not copies.
      EXPECT_EQ(examiner.GetDetail(c.type, i), item->GetDetail(i)) << "the examiner's own rows";
      EXPECT_TRUE(item->GetDetail(i)->IsChecked());
    }

    EXPECT_EQ(c.fixStatus, item->Fix());
    EXPECT_EQ(std::vector<int>{c.type}, examiner.cleans);
    EXPECT_EQ(0, item->GetDetailCount());
    EXPECT_EQ(0, item->GetRisk());
    EXPECT_TRUE(item->IsFixed());
    EXPECT_FALSE(item->NeedsFix());
    EXPECT_EQ(c.fullFixRestoresCheckText ? c.checkText : c.result3, item->GetDescription());
    EXPECT_EQ(L"无需清理", item->GetActionText());

    // Cancel reaches the examiner as Stop of the item's own type.
    item->Cancel();
    EXPECT_EQ(std::vector<int>{c.type}, examiner.stops);
  }
}

// With only row 1 unchecked, it is the one row left, at index 0. With the whole item unchecked,
// all three rows stay and row 1 keeps index 1; in both cases the risk and description stay those
// of three rows.
TEST(TraceExamItemTest, UncheckedRowsSurviveAFixAndKeepTheItemRisky) {
  for (const TraceCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    // One row unchecked by the user; then the whole item unchecked.
    for (const bool wholeItem : {false, true}) {
      FakePrivacyState examiner;
      examiner.Put(c.type, 3);
      auto item = c.make(&examiner);
      item->SetChecked(!wholeItem, true);
      ASSERT_EQ(S_OK, item->Scan());
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(!wholeItem, item->GetDetail(i)->IsChecked()) << "rows take the item's choice";
      }
      const DetailPtr kept = item->GetDetail(1);
      if (!wholeItem) kept->SetChecked(false);

      // The status is not checked here; only what the fix leaves behind is.
      item->Fix();
      ASSERT_EQ(wholeItem ? 3 : 1, item->GetDetailCount());
      EXPECT_EQ(kept, item->GetDetail(wholeItem ? 1 : 0));
      EXPECT_EQ(c.riskFound, item->GetRisk());
      EXPECT_EQ(c.result3, item->GetDescription());
      EXPECT_FALSE(item->IsFixed());
      EXPECT_TRUE(item->NeedsFix());
      EXPECT_EQ(c.actionWhenRisky, item->GetActionText());
    }
  }
}

// An empty examiner and no examiner both give no risk and keep the check text. Without an
// examiner, Fix answers fixStatusWithoutExaminer and leaves the item unfixed.
TEST(TraceExamItemTest, NothingFoundOrNoExaminerMeansNoRisk) {
  for (const TraceCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    FakePrivacyState empty;
    auto item = c.make(&empty);
    ASSERT_EQ(S_OK, item->Scan());
    EXPECT_EQ(0, item->GetRisk());
    EXPECT_EQ(c.checkText, item->GetDescription());
    EXPECT_EQ(L"无需清理", item->GetActionText());
    EXPECT_FALSE(item->HasDetails());

    auto alone = c.make(nullptr);
    ASSERT_EQ(S_OK, alone->Scan());
    EXPECT_EQ(0, alone->GetRisk());
    EXPECT_EQ(c.checkText, alone->GetDescription());
    EXPECT_EQ(c.fixStatusWithoutExaminer, alone->Fix());
    EXPECT_FALSE(alone->IsFixed());
    alone->Cancel();
  }
}

TEST(TraceExamItemTest, TheResultFormatTakesTheCount) {
  // %d takes the count; a format without it comes back unchanged.
  EXPECT_EQ(L"a 12 b", FormatTraceCount(L"a %d b", 12));
  EXPECT_EQ(L"none", FormatTraceCount(L"none", 3));
}

TEST(NetPrivacyExamItemTest, ScansAndCleansTheBrowserHistoryItOwns) {
  test::ScratchRegistry registry;
  ASSERT_TRUE(registry.ok());
  {
    RegKey typed;
    ASSERT_EQ(ERROR_SUCCESS,
              typed.Create(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\TypedURLs", KEY_WRITE));
    ASSERT_EQ(ERROR_SUCCESS, typed.WriteString(L"url1", L"http://typed.example/"));
  }
  auto history = std::make_unique<test::InMemoryUrlHistory>(
      std::vector<std::wstring>{L"http://a.example/", L"http://b.example/"});
  // Copied before history moves into the item, so the deletions can still be read afterwards.
  const auto deleted = history->deleted;
  CNetPrivacyExamItem item(std::move(history));
  EXPECT_FALSE(item.IsChecked());
  const std::wstring checkText = kCheckPrefix + std::wstring(L"上网隐私");

  ASSERT_EQ(S_OK, item.Scan());
  EXPECT_EQ(1, item.GetRisk());
  const std::wstring result = Result(3, L"可清理掉的上网隐私Cookie");
  EXPECT_EQ(result, item.GetDescription());
  EXPECT_EQ(L"选择清理", item.GetActionText());
  ASSERT_EQ(3, item.GetDetailCount());

  // The item is unchecked by default, so this Fix deletes nothing and the details stay.
  item.Fix();
  EXPECT_TRUE(deleted->empty()) << "an unchecked item deletes nothing";
  EXPECT_EQ(3, item.GetDetailCount());
  EXPECT_TRUE(item.NeedsFix());

  item.SetChecked(true, true);
  EXPECT_EQ(S_OK, item.Fix());
  EXPECT_EQ((std::set<std::wstring>{L"http://a.example/", L"http://b.example/"}),
            std::set<std::wstring>(deleted->begin(), deleted->end()));
  EXPECT_EQ(0, item.GetDetailCount());
  EXPECT_EQ(0, item.GetRisk());
  EXPECT_TRUE(item.IsFixed());
  // Unlike the trace items, a fix leaves the description as the scan wrote it.
  EXPECT_EQ(result, item.GetDescription()) << "left as the scan wrote it";
  RegKey typed;
  // The typed URLs are checked only if the key still opens, so either removing the key or emptying
  // it passes.
  if (typed.Open(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\TypedURLs", KEY_READ) ==
      ERROR_SUCCESS) {
    EXPECT_TRUE(typed.ValueNames().empty());
  }

  // A fresh scan after Reset finds nothing and goes back to the check text.
  item.Reset();
  ASSERT_EQ(S_OK, item.Scan());
  EXPECT_EQ(0, item.GetRisk()) << "nothing is left to find";
  EXPECT_EQ(checkText, item.GetDescription());
}

}  // namespace
}  // namespace velamen
