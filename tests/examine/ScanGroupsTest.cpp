// Where a scan list puts an examined item.
#include "examine/ScanGroups.h"

#include <gtest/gtest.h>

#include <optional>

namespace velamen {
namespace {

// Each case is one risk and level pair. A risk of 0 lands in the safe group whatever the level,
// even 7. A nonzero risk lands in the fix group at level 2 and in the optional group at level 1.
// Level 0 or 3 gives no place at all.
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
  // SCOPED_TRACE puts the failing pair into every failure message, so one bad case in the table
  // can be told from the others.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "risk " << c.risk << " level " << c.level);
    const std::optional<RowPlace> place = PlaceScannedItem(c.risk, c.level);
    // Checks first that a place exists exactly when the case expects one, so dereferencing the
    // group below is only reached when both sides have a value.
    ASSERT_EQ(c.group.has_value(), place.has_value());
    if (!place) continue;
    EXPECT_EQ(*c.group, place->group);
    EXPECT_EQ(c.risky, place->risky);
  }
  // Only the three known group ids have titles; any other id, such as 3, gives a null pointer.
  EXPECT_STREQ(L"安全的项目", ScanGroupTitle(kSafeGroup));
  EXPECT_STREQ(L"建议一键修复的隐私风险", ScanGroupTitle(kFixGroup));
  EXPECT_STREQ(L"可选择清理的隐私痕迹", ScanGroupTitle(kOptionalGroup));
  EXPECT_EQ(nullptr, ScanGroupTitle(3));
}

}  // namespace
}  // namespace velamen
