/*
 * Tests CBrowserHistoryExam against a FakeUrlHistory and the TypedURLs key of a scratch registry.
 * A scan lists history entries first and typed addresses after them. A clean deletes checked
 * history URLs through the history and rewrites the typed-address values. Helpers write typed
 * values, read back value names, collect row texts, and check only the rows whose text is in a
 * list. The last test uses a default-constructed exam instead of a fake.
 */
#include "clean/BrowserHistoryExam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clean/TypedUrls.h"
#include "common/RegKey.h"
#include "tests/support/ScratchRegistry.h"

namespace velamen {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr wchar_t kTypedUrlsKey[] = L"Software\\Microsoft\\Internet Explorer\\TypedURLs";

// A URL history held in memory that records what is deleted from it.
class FakeUrlHistory final : public IUrlHistory {
 public:
  explicit FakeUrlHistory(std::vector<std::wstring> urls) : urls_(std::move(urls)) {}

  // Stops as soon as onEntry answers false. With four URLs, afterEntry(2) runs after h1 and h2 are
  // given and before h3.
  void Enumerate(const std::function<bool(const UrlHistoryEntry&)>& onEntry) override {
    for (size_t i = 0; i < urls_.size(); ++i) {
      if (afterEntry && i > 0) afterEntry(i);
      if (!onEntry(UrlHistoryEntry{urls_[i], {}})) return;
    }
  }
  // Only records the call; urls_ keeps the entry, so a later Enumerate still lists it.
  void DeleteUrl(const std::wstring& url) override { deleted->push_back(url); }

  // Called before each entry after the first, with the entries given so far.
  std::function<void(size_t)> afterEntry;
  // Shared so that a test can still read the deletions after the fake has been moved into the
  // exam.
  std::shared_ptr<std::vector<std::wstring>> deleted = std::make_shared<std::vector<std::wstring>>();

 private:
  std::vector<std::wstring> urls_;
};

class BrowserHistoryExamTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(registry_.ok()); }

  // A failed ASSERT here leaves only this helper, not the calling test.
  void WriteTyped(const std::vector<std::pair<std::wstring, std::wstring>>& values) {
    RegKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kTypedUrlsKey, KEY_WRITE), ERROR_SUCCESS);
    for (const auto& [name, url] : values) ASSERT_EQ(key.WriteString(name, url), ERROR_SUCCESS);
  }

  std::vector<std::wstring> ValueNames() {
    RegKey key;
    if (key.Open(HKEY_CURRENT_USER, kTypedUrlsKey, KEY_READ) != ERROR_SUCCESS) return {};
    return key.ValueNames();
  }

  std::vector<std::wstring> RowTexts(const CBrowserHistoryExam& exam) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < exam.GetCount(kTraceBrowserHistory); ++i) {
      texts.push_back(exam.GetDetail(kTraceBrowserHistory, i)->GetDisplayText());
    }
    return texts;
  }

  // Rows with equal text are all set alike, for example both rows of one address that appears in
  // history and among the typed addresses.
  void CheckOnly(CBrowserHistoryExam& exam, const std::vector<std::wstring>& texts) {
    for (int i = 0; i < exam.GetCount(kTraceBrowserHistory); ++i) {
      const DetailPtr row = exam.GetDetail(kTraceBrowserHistory, i);
      row->SetChecked(std::find(texts.begin(), texts.end(), row->GetDisplayText()) != texts.end());
    }
  }

  test::ScratchRegistry registry_;
};

// Two history rows plus two typed rows make four. An address found in both sources appears once
// for each. Index 4 is past the end and answers nullptr, as does any row of another trace type.
TEST_F(BrowserHistoryExamTest, HistoryRowsComeFirstThenTypedAddresses) {
  WriteTyped({{L"url1", L"http://typed.example/"}, {L"url2", L"http://both.example/"}});
  auto history = std::make_unique<FakeUrlHistory>(
      std::vector<std::wstring>{L"http://visited.example/", L"http://both.example/"});
  CBrowserHistoryExam exam(std::move(history));
  int count = 0;
  EXPECT_EQ(exam.Scan(kTraceBrowserHistory, &count), S_OK);
  EXPECT_EQ(count, 4);
  EXPECT_THAT(RowTexts(exam), ElementsAre(L"http://visited.example/", L"http://both.example/",
                                          L"http://typed.example/", L"http://both.example/"));
  const DetailPtr row = exam.GetDetail(kTraceBrowserHistory, 0);
  EXPECT_TRUE(row->IsChecked());
  EXPECT_FALSE(row->IsPlaceholder());
  EXPECT_EQ(row->GetText(), row->GetDisplayText());
  EXPECT_EQ(exam.GetDetail(kTraceBrowserHistory, 4), nullptr);
  EXPECT_EQ(exam.GetDetail(kTraceWebPictures, 0), nullptr);

  EXPECT_EQ(exam.Scan(kTraceWebPictures, &count), S_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(exam.GetCount(kTraceWebPictures), 0);
}

// Unchecking b leaves a and c, rewritten as url1 and url2 in order. After url7 is added, cleaning
// a leaves c and x, renamed url1 and url2.
TEST_F(BrowserHistoryExamTest, CleanKeepsTheRemainingTypedAddressesInOrder) {
  WriteTyped({{L"url1", L"a"}, {L"url2", L"b"}, {L"url3", L"c"}});
  CBrowserHistoryExam exam(std::make_unique<FakeUrlHistory>(std::vector<std::wstring>{}));
  exam.Scan(kTraceBrowserHistory, nullptr);
  CheckOnly(exam, {L"b"});
  EXPECT_EQ(exam.Clean(kTraceBrowserHistory), S_OK);
  EXPECT_THAT(ValueNames(), ElementsAre(L"url1", L"url2"));
  EXPECT_THAT(ReadTypedUrls(), ElementsAre(L"a", L"c"));

  // The remaining addresses close up whatever names they had.
  WriteTyped({{L"url7", L"x"}});
  exam.Scan(kTraceBrowserHistory, nullptr);
  EXPECT_THAT(RowTexts(exam), ElementsAre(L"a", L"c", L"x"));
  CheckOnly(exam, {L"a"});
  exam.Clean(kTraceBrowserHistory);
  EXPECT_THAT(ValueNames(), ElementsAre(L"url1", L"url2"));
  EXPECT_THAT(ReadTypedUrls(), ElementsAre(L"c", L"x"));
}

TEST_F(BrowserHistoryExamTest, CleanDeletesCheckedHistoryUrlsEscapedAndAsListed) {
  auto history = std::make_unique<FakeUrlHistory>(std::vector<std::wstring>{
      L"http://Example.com/\u9875", L"http://kept.example/", L"http://EXAMPLE.com/\u9875"});
  const auto deleted = history->deleted;
  CBrowserHistoryExam exam(std::move(history));
  exam.Scan(kTraceBrowserHistory, nullptr);
  CheckOnly(exam, {L"http://Example.com/\u9875"});
  exam.Clean(kTraceBrowserHistory);
  // Both spellings of the checked address match; the unchecked one stays.
  EXPECT_THAT(*deleted, ElementsAre(L"http://Example.com/%E9%A1%B5", L"http://Example.com/\u9875",
                                    L"http://EXAMPLE.com/%E9%A1%B5", L"http://EXAMPLE.com/\u9875"));
  // No typed addresses exist, so the clean never creates the key.
  EXPECT_THAT(ValueNames(), IsEmpty()) << "no typed addresses, no key written";
}

// Stop during the listing ends the history part after h1 and h2, yet the typed t1 is still listed.
// The next scan starts afresh: 4 history entries plus 1 typed make 5.
TEST_F(BrowserHistoryExamTest, StopEndsTheHistoryListing) {
  auto history = std::make_unique<FakeUrlHistory>(std::vector<std::wstring>{L"h1", L"h2", L"h3", L"h4"});
  FakeUrlHistory* fake = history.get();
  WriteTyped({{L"url1", L"t1"}});
  CBrowserHistoryExam exam(std::move(history));
  fake->afterEntry = [&](size_t given) {
    if (given == 2) exam.Stop(kTraceBrowserHistory);
  };
  int count = 0;
  exam.Scan(kTraceBrowserHistory, &count);
  EXPECT_THAT(RowTexts(exam), ElementsAre(L"h1", L"h2", L"t1"));

  // The next scan starts afresh.
  fake->afterEntry = nullptr;
  exam.Scan(kTraceBrowserHistory, &count);
  EXPECT_EQ(count, 5);
}

// Wine's history service answers every call with a failure: the typed
// addresses are all there is, and nothing breaks.
TEST_F(BrowserHistoryExamTest, TheSystemServiceAtLeastLeavesTheTypedAddresses) {
  WriteTyped({{L"url1", L"http://typed.example/"}});
  // The default history may hold entries of its own, so the count is only bounded below and the
  // typed row is looked for last.
  CBrowserHistoryExam exam;
  int count = 0;
  EXPECT_EQ(exam.Scan(kTraceBrowserHistory, &count), S_OK);
  ASSERT_GE(count, 1);
  EXPECT_EQ(RowTexts(exam).back(), L"http://typed.example/");
  CheckOnly(exam, {L"http://typed.example/"});
  EXPECT_EQ(exam.Clean(kTraceBrowserHistory), S_OK);
  // Cleaning the only typed address leaves none to read back.
  EXPECT_THAT(ReadTypedUrls(), IsEmpty());
}

}  // namespace
}  // namespace velamen
