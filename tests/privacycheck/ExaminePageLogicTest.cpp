// What the privacy-check page decides without a window: what its header
// says and the protection summary it reports.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "privacycheck/ExamineTexts.h"
#include "privacycheck/StateSummary.h"

namespace velamen {
namespace {

// Supplies skin strings from an editable map, so a test can remove texts partway through.
class ExamineTextsTest : public ::testing::Test {
 protected:
  // The lookup captures `this` and reads skin_ on every call, so clearing skin_ later makes every
  // key return an empty string.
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
  // A positive risk count selects the error title, the error icon and the filled result format; 0
  // and a negative count both fall to the no-result texts.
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
  // Each case pairs a summary with its expected string; the fields print in order as tracing, pw
  // and filep, then the intrusion states as hack, cam and net.
  const struct {
    ProtectionSummary summary;
    const wchar_t* expected;
  } cases[] = {
      {{1, 1, 0, IntrusionStates{1, 0, -1}}, L"tracing:1|pw:1|filep:0|hack:1|cam:0|net:-1"},
      {{0, 0, 0, IntrusionStates{0, 1, 1}}, L"tracing:0|pw:0|filep:0|hack:0|cam:1|net:1"},
      {{1, 0, 1, std::nullopt}, L"tracing:1|pw:0|filep:1|hack:0|cam:0|net:0"},
  };
  // With no intrusion states (std::nullopt), hack, cam and net all print 0; a net state of -1
  // prints as -1 unchanged.
  for (const auto& c : cases) EXPECT_EQ(c.expected, FormatStateSummary(c.summary));
}

}  // namespace
}  // namespace velamen
