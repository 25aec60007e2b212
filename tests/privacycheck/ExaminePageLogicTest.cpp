// What the privacy-check page decides without a window: where a scanned
// item is listed, what its header says and the protection summary it reports.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "privacycheck/ExamineTexts.h"
#include "privacycheck/ScanGroups.h"
#include "privacycheck/StateSummary.h"

namespace velamen {
namespace {

TEST(ScanGroupsTest, TheLevelOfARiskyItemDecidesItsGroup) {
  const struct {
    int risk;
    int level;
    std::optional<LONG> group;
    bool risky;
  } cases[] = {
      {0, 2, kSafeGroup, false},      {0, 1, kSafeGroup, false},  {0, 7, kSafeGroup, false},
      {2, 2, kFixGroup, true},        {1, 2, kFixGroup, true},    {1, 1, kOptionalGroup, true},
      {2, 1, kOptionalGroup, true},  // a trace item's risk 2 is still optional
      {2, 0, std::nullopt, false},    {1, 3, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "risk " << c.risk << " level " << c.level);
    const std::optional<RowPlace> place = PlaceScannedItem(c.risk, c.level);
    ASSERT_EQ(c.group.has_value(), place.has_value());
    if (!place) continue;
    EXPECT_EQ(*c.group, place->group);
    EXPECT_EQ(c.risky, place->risky);
  }
  EXPECT_STREQ(L"安全的项目", ScanGroupTitle(kSafeGroup));
  EXPECT_STREQ(L"建议一键修复的隐私风险", ScanGroupTitle(kFixGroup));
  EXPECT_STREQ(L"可选择清理的隐私痕迹", ScanGroupTitle(kOptionalGroup));
  EXPECT_EQ(nullptr, ScanGroupTitle(3));
}

TEST(FormatSkinTextTest, FillsOnlyConversionsItHasArgumentsFor) {
  const std::wstring name = L"临时文件";
  const struct {
    const wchar_t* format;
    std::vector<FormatArgument> arguments;
    const wchar_t* expected;
  } cases[] = {
      {L"共检查 %d 项，其中 %d 项", {6LL, 2LL}, L"共检查 6 项，其中 2 项"},
      {L"正在检查：%s", {name}, L"正在检查：临时文件"},
      {L"正在检查：%s", {6LL}, L"正在检查：%s"},  // a number never fills %s
      {L"%d of %s", {name, 6LL}, L"%d of %s"},  // nor a text %d: arguments go by position
      {L"%d%% done", {6LL}, L"6% done"},
      {L"%d %d %d", {6LL, 2LL}, L"6 2 %d"},     // a conversion without argument stays
      {L"%x %n %ls %I64d %", {6LL}, L"%x %n %ls %I64d %"},  // others are never read
      {L"", {6LL}, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(c.expected, FormatSkinText(c.format, c.arguments));
  }
}

class ExamineTextsTest : public ::testing::Test {
 protected:
  SkinStringLookup strings_ = [this](const wchar_t* key) {
    const auto found = skin_.find(key);
    return found != skin_.end() ? found->second : std::wstring();
  };
  std::map<std::wstring, std::wstring> skin_ = {
      {L"IDS_PROTECT_SCAN_RESULT_DESC", L"共检查 %d 项，其中 %d 项存在隐私风险"},
      {L"IDS_PROTECT_SCAN_NO_RESULT_DESC", L"未发现隐私风险"},
      {L"IDS_EXAMINE_SCAN_DESC", L"正在检查：%s"},
      {L"IDS_PROTECT_FIX_DESC", L"共发现 %d 项风险，正在修复选中的 %d 项"},
      {L"IDS_EXAMINE_CLEANRST_DESC", L"共发现 %d 项风险，已修复 %d 项"},
  };
};

TEST_F(ExamineTextsTest, TheResultHeaderFollowsTheRisksFound) {
  const ResultHeader risky = MakeResultHeader(6, 2, strings_);
  EXPECT_STREQ(L"IDS_PROTECT_SCAN_RESULT_TITLE", risky.titleKey);
  EXPECT_EQ(L"共检查 6 项，其中 2 项存在隐私风险", risky.description);
  EXPECT_STREQ(L"IDI_TOP_SCAN_RST_ERROR", risky.icon);

  for (int none : {0, -1}) {
    const ResultHeader safe = MakeResultHeader(6, none, strings_);
    EXPECT_STREQ(L"IDS_PROTECT_SCAN_NO_RESULT_TITLE", safe.titleKey);
    EXPECT_EQ(L"未发现隐私风险", safe.description);
    EXPECT_STREQ(L"IDI_TOP_SCAN_RST_OK", safe.icon);
  }
}

TEST_F(ExamineTextsTest, RunDescriptionsFillTheirFormatsInOrder) {
  EXPECT_EQ(L"正在检查：临时文件", ScanningDescription(L"临时文件", strings_));
  EXPECT_EQ(L"共发现 3 项风险，正在修复选中的 2 项", FixingDescription(3, 2, strings_));
  EXPECT_EQ(L"共发现 3 项风险，已修复 1 项", FixDoneDescription(3, 1, strings_));
  EXPECT_EQ(L"0%", PercentText(0));
  EXPECT_EQ(L"100%", PercentText(100));
  skin_.clear();
  EXPECT_EQ(L"", FixDoneDescription(3, 1, strings_)) << "a skin without the text shows none";
}

TEST(StateSummaryTest, EachFieldKeepsItsOwnSense) {
  const struct {
    ProtectionSummary summary;
    const wchar_t* expected;
  } cases[] = {
      {{1, 1, 0, IntrusionStates{1, 0, -1}}, L"tracing:1|pw:1|filep:0|hack:1|cam:0|net:-1"},
      {{0, 0, 0, IntrusionStates{0, 1, 1}}, L"tracing:0|pw:0|filep:0|hack:0|cam:1|net:1"},
      {{1, 0, 1, std::nullopt}, L"tracing:1|pw:0|filep:1|hack:0|cam:0|net:0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, FormatStateSummary(c.summary));
}

}  // namespace
}  // namespace velamen
