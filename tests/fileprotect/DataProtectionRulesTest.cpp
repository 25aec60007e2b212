// What the data-protection page decides without a window: count texts, the
// title for how many protections are on, and which rows a system shows.
#include <gtest/gtest.h>

#include <limits>

#include "fileprotect/DataProtectionRules.h"

namespace velamen {
namespace {

TEST(DataProtectionRulesTest, CountsFromTenThousandReadInTensOfThousands) {
  const struct {
    std::uint64_t count;
    const wchar_t* text;
  } cases[] = {
      {0, L"0"},
      {9999, L"9999"},
      {10000, L"1.0万"},
      {10499, L"1.0万"},
      {123456, L"12.3万"},
      {99999, L"10.0万"},
      {1234567890, L"123456.8万"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatProtectCount(c.count), c.text) << c.count;
  // The largest count still reads as a number of ten thousands.
  const std::wstring largest = FormatProtectCount(std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(largest.substr(0, 4), L"1844");
  EXPECT_EQ(largest.back(), L'万');
}

TEST(DataProtectionRulesTest, TheTitleSaysAllSomeOrNone) {
  const struct {
    int on;
    int total;
    const wchar_t* text;
    const wchar_t* icon;
  } cases[] = {
      {3, 3, L"IDS_DATA_PROTECT_TITEL_OPEN", L"IDI_ICON_OK"},
      {2, 2, L"IDS_DATA_PROTECT_TITEL_OPEN", L"IDI_ICON_OK"},  // a system without web anti-tracking
      {2, 3, L"IDS_DATA_PROTECT_TITEL_OPEN_PART", L"IDI_ICON_WARNING"},
      {1, 2, L"IDS_DATA_PROTECT_TITEL_OPEN_PART", L"IDI_ICON_WARNING"},
      {0, 3, L"IDS_DATA_PROTECT_TITEL_OPEN_NOT", L"IDI_ICON_ERROR"},
  };
  for (const auto& c : cases) {
    const DataProtectTitle title = DataProtectTitleFor(c.on, c.total);
    EXPECT_STREQ(title.textKey, c.text) << c.on << "/" << c.total;
    EXPECT_STREQ(title.iconKey, c.icon) << c.on << "/" << c.total;
  }
}

TEST(DataProtectionRulesTest, WebAntiTrackingIsShownFromVersionSixOn) {
  for (const DWORD major : {5u, 6u, 10u}) {
    std::vector<DataProtectKind> shown;
    for (const DataProtectRow& row : DataProtectRows()) {
      if (IsDataProtectKindShown(row.kind, major)) shown.push_back(row.kind);
    }
    const std::vector<DataProtectKind> expected =
        major >= 6 ? std::vector<DataProtectKind>{kWebAntiTrack, kAccountProtect, kFileProtect}
                   : std::vector<DataProtectKind>{kAccountProtect, kFileProtect};
    EXPECT_EQ(shown, expected) << major;
  }
}

}  // namespace
}  // namespace velamen
