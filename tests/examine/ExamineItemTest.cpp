/*
 * Checks the item base, a plain row and an examination's item list. Rows are shared pointers that
 * an item may hold together with its examiner and the page. Live counts show when each row is
 * freed, and reentrant rows prove that the item calls them outside its lock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "examine/DetailBase.h"
#include "examine/ExamineItemBase.h"
#include "examine/Examines.h"
#include "tests/examine/ExamineFakes.h"

namespace velamen {
namespace {

using test::CountedDetail;
using test::FakeExaminer;
using test::FakeItem;

// The base alone, with its protected helpers reachable.
class BareItem final : public CExamineItemBase {
 public:
  // The id defaults to 1 for tests that never read it.
  explicit BareItem(int id = 1) : CExamineItemBase(id) {}
  void SetRisk(int risk) { risk_ = risk; }
  using CExamineItemBase::RemoveCheckedDetails;
  using CExamineItemBase::SetDescription;
};

// Makes a counted row, so the test can see when it is freed.
DetailPtr Row(const wchar_t* text, bool checked) {
  auto row = std::make_shared<CountedDetail>(text);
  row->SetChecked(checked);
  return row;
}

// Lists the texts of the item's rows in order, read through its public accessors.
std::vector<std::wstring> Texts(const IExamineItem& item) {
  std::vector<std::wstring> texts;
  for (int i = 0; i < item.GetDetailCount(); ++i) texts.push_back(item.GetDetail(i)->GetText());
  return texts;
}

// A bare item is safe with risk 0 and starts checked with a result but no rows. Out-of-range rows
// answer nullptr, and Scan and Invoke answer E_NOTIMPL until a subclass provides them.
TEST(ExamineItemBaseTest, ANewItemIsCheckedSafeWithAResultAndImplementsNeitherScanNorInvoke) {
  BareItem item(42);
  EXPECT_EQ(42, item.GetId());
  EXPECT_EQ(0, item.GetRisk());
  EXPECT_EQ(0, item.GetLevel());
  EXPECT_EQ(0, item.GetKind());
  EXPECT_TRUE(item.IsSafe());
  EXPECT_FALSE(item.IsFixed());
  EXPECT_FALSE(item.NeedsFix());
  EXPECT_FALSE(item.IsRecommended());
  EXPECT_TRUE(item.IsChecked());
  EXPECT_TRUE(item.GetDefaultChecked());
  EXPECT_TRUE(item.HasResult());
  EXPECT_FALSE(item.HasDetails());
  EXPECT_EQ(nullptr, item.GetDetail(0));
  EXPECT_EQ(L"", item.GetActionText());
  EXPECT_EQ(L"", item.GetDescription());
  EXPECT_EQ(E_NOTIMPL, item.Scan());
  EXPECT_EQ(E_NOTIMPL, item.Invoke(0));
}

TEST(ExamineItemBaseTest, FixMarksTheItemAndResetStartsItOverFromTheDefaults) {
  BareItem item;
  item.SetRisk(2);
  item.SetDescription(L"found 3");
  item.AddDetail(Row(L"a", true));
  EXPECT_TRUE(item.NeedsFix());
  EXPECT_FALSE(item.IsSafe());

  EXPECT_EQ(S_OK, item.Fix());
  EXPECT_TRUE(item.IsFixed());
  // Fixed takes priority over the remaining risk of 2 for NeedsFix.
  EXPECT_FALSE(item.NeedsFix()) << "fixed, even though the base leaves the risk";
  EXPECT_EQ(2, item.GetRisk());

  item.SetDefaultChecked(false);
  EXPECT_TRUE(item.IsChecked()) << "the default applies at the next reset";
  // Reset restores the risk, the fixed mark, the checked state taken from the default, and the
  // rows. The freed row brings the live count back to 0.
  item.Reset();
  EXPECT_FALSE(item.IsFixed());
  EXPECT_EQ(0, item.GetRisk());
  EXPECT_FALSE(item.IsChecked());
  EXPECT_FALSE(item.HasDetails());
  EXPECT_EQ(0, CountedDetail::live.load());
  EXPECT_EQ(L"found 3", item.GetDescription()) << "the description is the item's own to rewrite";
}

TEST(ExamineItemBaseTest, RowsFollowTheItemsCheckedStateOnlyWhenAsked) {
  BareItem item;
  item.AddDetail(Row(L"a", true));
  item.AddDetail(nullptr);
  item.AddDetail(Row(L"b", false));
  // The null row is skipped, so indices 0 and 1 are a and b, and both 2 and -1 answer nullptr.
  ASSERT_EQ(2, item.GetDetailCount()) << "a null row is not listed";
  EXPECT_EQ(nullptr, item.GetDetail(-1));
  EXPECT_EQ(nullptr, item.GetDetail(2));

  // The second argument chooses whether the rows follow; false leaves a checked and b unchecked as
  // they were.
  item.SetChecked(false, false);
  EXPECT_FALSE(item.IsChecked());
  EXPECT_TRUE(item.GetDetail(0)->IsChecked());
  EXPECT_FALSE(item.GetDetail(1)->IsChecked());

  item.SetChecked(true, true);
  EXPECT_TRUE(item.GetDetail(0)->IsChecked());
  EXPECT_TRUE(item.GetDetail(1)->IsChecked());
  item.SetChecked(false, true);
  EXPECT_FALSE(item.GetDetail(0)->IsChecked());
  EXPECT_FALSE(item.GetDetail(1)->IsChecked());
}

TEST(ExamineItemBaseTest, RemovingCheckedRowsKeepsTheOthersInOrder) {
  BareItem item;
  item.AddDetail(Row(L"a", true));
  item.AddDetail(Row(L"b", false));
  item.AddDetail(Row(L"c", true));
  item.AddDetail(Row(L"d", false));
  // a and c are removed, and b and d keep their order. The item held the only references, so the
  // count of 2 live rows is all that remain.
  EXPECT_EQ(2, item.RemoveCheckedDetails());
  EXPECT_EQ((std::vector<std::wstring>{L"b", L"d"}), Texts(item));
  EXPECT_EQ(2, CountedDetail::live.load()) << "rows only the item held are freed";
}

// A row that reports back to its item whenever it changes, as a row that
// keeps its item's counts does: the item must not hold its lock across the
// row's calls, or this deadlocks.
class ReportingRow final : public CDetailBase {
 public:
  // Each change or read calls back into the item, so it would block if the item held its lock
  // while calling the row.
  ReportingRow(const wchar_t* text, const IExamineItem& item) : CDetailBase(text, text), item_(item) {}
  void SetChecked(bool checked) override {
    CDetailBase::SetChecked(checked);
    seenRows = item_.GetDetailCount();
  }
  bool IsChecked() const override {
    seenRows = item_.GetDetailCount();
    return CDetailBase::IsChecked();
  }
  mutable int seenRows = -1;

 private:
  const IExamineItem& item_;
};

// SetChecked calls back into the item, and the row sees both rows listed. RemoveCheckedDetails
// calls IsChecked on each row, removes only the checked one, a, and keeps b.
TEST(ExamineItemBaseTest, RowsMayCallTheirItemWhileTheItemChecksOrRemovesThem) {
  BareItem item;
  auto first = std::make_shared<ReportingRow>(L"a", item);
  auto second = std::make_shared<ReportingRow>(L"b", item);
  item.AddDetail(first);
  item.AddDetail(second);
  item.SetChecked(true, true);
  EXPECT_EQ(2, first->seenRows);
  EXPECT_TRUE(second->IsChecked());
  second->SetChecked(false);
  EXPECT_EQ(1, item.RemoveCheckedDetails());
  EXPECT_EQ((std::vector<std::wstring>{L"b"}), Texts(item));
}

// Rows an examiner makes are listed by it and by the item that asked it:
// whichever lets go last frees them, and a row someone still holds stays.
TEST(ExamineItemBaseTest, ARowSharedWithItsExaminerIsFreedOnceByItsLastHolder) {
  // The examiner and the item both hold the three rows of the first scan, so 3 are live.
  FakeExaminer examiner;
  FakeItem item(8, kLevelImportant);
  item.examiner = &examiner;
  item.rowsFound = 3;
  item.riskFound = 2;
  ASSERT_EQ(S_OK, item.Scan());
  ASSERT_EQ(3, item.GetDetailCount());
  EXPECT_EQ(3, CountedDetail::live.load());

  // The examiner's next scan replaces its rows; the item's stay readable.
  examiner.Scan(2);
  // The examiner drops its references and makes 2 new rows, while the item still holds the old 3:
  // 3 + 2 = 5 live.
  EXPECT_EQ(5, CountedDetail::live.load());
  EXPECT_EQ(L"C:\\trace\\2", item.GetDetail(2)->GetDisplayText());

  // A row the page still holds outlives the item's reset.
  const DetailPtr held = item.GetDetail(0);
  item.Reset();
  // Reset frees two of the item's old rows. Row 0 stays because held keeps it, so 1 + the
  // examiner's 2 = 3 live.
  EXPECT_EQ(3, CountedDetail::live.load());
  EXPECT_EQ(L"C:\\trace\\0", held->GetText());

  // The item lets go of rows the examiner still lists without freeing them.
  item.Scan();
  item.Reset();
  EXPECT_EQ(4, CountedDetail::live.load());
  examiner.Forget();
  EXPECT_EQ(1, CountedDetail::live.load());
}

// With the item destroyed first, the examiner's release frees all 4 rows. With the examiner first,
// the item still holds all 4 until its scope ends. Both orders end at 0.
TEST(ExamineItemBaseTest, DestroyingItemAndExaminerInEitherOrderFreesEveryRow) {
  for (const bool itemFirst : {true, false}) {
    {
      auto examiner = std::make_unique<FakeExaminer>();
      auto item = std::make_unique<FakeItem>(6, kLevelImportant);
      item->examiner = examiner.get();
      item->rowsFound = 4;
      item->Scan();
      if (itemFirst) item.reset();
      examiner.reset();
      EXPECT_EQ(itemFirst ? 0 : 4, CountedDetail::live.load());
    }
    EXPECT_EQ(0, CountedDetail::live.load()) << (itemFirst ? "item first" : "examiner first");
  }
}

// The text and the display text are kept apart, so a stream path can show as its file. A new row
// is unchecked, unlocked, sized 0 and a placeholder, and its reserved calls answer E_NOTIMPL.
TEST(DetailBaseTest, ABareRowIsAnUncheckedUnlockedPlaceholder) {
  CDetailBase row(L"C:\\a\\b.txt:stream", L"C:\\a\\b.txt");
  EXPECT_EQ(L"C:\\a\\b.txt:stream", row.GetText());
  EXPECT_EQ(L"C:\\a\\b.txt", row.GetDisplayText());
  EXPECT_FALSE(row.IsChecked());
  EXPECT_FALSE(row.IsLocked());
  EXPECT_TRUE(row.CanCheck());
  EXPECT_EQ(0u, row.GetSize());
  EXPECT_TRUE(row.IsPlaceholder());
  EXPECT_EQ(L"", row.GetExtraText());
  EXPECT_EQ(0, row.GetExtraValue());
  EXPECT_EQ(E_NOTIMPL, row.Reserved10(1));
  EXPECT_EQ(E_NOTIMPL, row.Reserved11(1));

  row.SetChecked(true);
  row.SetPlaceholder(false);
  row.SetExtraText(L"C:\\target.exe");
  EXPECT_TRUE(row.IsChecked());
  EXPECT_FALSE(row.IsPlaceholder());
  EXPECT_EQ(L"C:\\target.exe", row.GetExtraText());
}

// A null item and an item with a repeated id are both refused. The refused item is destroyed at
// once, while the first item with id 6 keeps its place and its important level. Out-of-range
// indices answer nullptr.
TEST(ExaminesTest, AddItemRefusesNullAndRepeatedIdsAndFreesWhatItRefuses) {
  CExamines examination;
  std::atomic<bool> refusedGone{false};
  EXPECT_FALSE(examination.AddItem(nullptr));
  EXPECT_TRUE(examination.AddItem(std::make_unique<FakeItem>(6, kLevelImportant)));
  EXPECT_TRUE(examination.AddItem(std::make_unique<FakeItem>(8, kLevelImportant)));
  auto repeated = std::make_unique<FakeItem>(6, kLevelOptional);
  repeated->destroyed = &refusedGone;
  EXPECT_FALSE(examination.AddItem(std::move(repeated)));
  EXPECT_TRUE(refusedGone.load());

  ASSERT_EQ(2, examination.GetItemCount());
  EXPECT_EQ(6, examination.GetItem(0)->GetId());
  EXPECT_EQ(kLevelImportant, examination.GetItem(0)->GetLevel()) << "the first one stays";
  EXPECT_EQ(8, examination.GetItem(1)->GetId());
  EXPECT_EQ(nullptr, examination.GetItem(-1));
  EXPECT_EQ(nullptr, examination.GetItem(2));
}

// An accepted item lives until its examination is destroyed, and then it is freed with it.
TEST(ExaminesTest, AnExaminationFreesItsItems) {
  std::atomic<bool> gone{false};
  {
    CExamines examination;
    auto item = std::make_unique<FakeItem>(1, kLevelOptional);
    item->destroyed = &gone;
    ASSERT_TRUE(examination.AddItem(std::move(item)));
    EXPECT_FALSE(gone.load());
  }
  EXPECT_TRUE(gone.load());
}

}  // namespace
}  // namespace velamen
