/*
 * Checks how AntiTrackLogRead turns the per-user log key into a table of days, each mapping
 * tracker names to counts. Records are stored as day\browser bit\tracker name with a "times"
 * QWORD. The reader sums only the browsers its state callback returns, deletes days once they are
 * old enough, and reads the update time from the log key itself. DayMidnight and DayName, which
 * convert between day names and local midnight, are checked first because pruning depends on them.
 */
#include "antitrack/AntiTrackLogRead.h"

#include <gtest/gtest.h>

#include "antitrack/LogDays.h"
#include "antitrack/TrustedSiteNames.h"
#include "common/RegKey.h"
#include "suite/wardproxy/AntiTrackKeys.h"
#include "tests/antitrack/AntiTrackFixture.h"

namespace velamen::test {
namespace {

class AntiTrackLogReadTest : public AntiTrackTest {
 protected:
  void Record(const std::wstring& day, BrowserBit bit, const std::wstring& trackerName, ULONGLONG times) {
    // The browser bit is written as a decimal number, so Chrome (1) lands under \1\.
    SetQword(HKEY_CURRENT_USER, DayKey(day) + L"\\" + std::to_wstring(bit) + L"\\" + trackerName, L"times", times);
  }
  static std::wstring DayKey(const std::wstring& day) { return std::wstring(kLogKey) + L"\\" + day; }

  // A reader at `now` for which the cloud allows `browsers`.
  AntiTrackLogRead Reader(std::time_t now, std::vector<BrowserBit> browsers) {
    return AntiTrackLogRead([now] { return now; },
                            [browsers] {
                              BrowserStateMap states;
                              // Only the map's keys matter here; each state is left
                              // default-constructed.
                              for (const BrowserBit bit : browsers) states[bit];
                              return states;
                            });
  }
};

TEST(LogDaysTest, DayNamesStandForLocalMidnight) {
  const std::optional<std::time_t> midnight = DayMidnight(L"20240110");
  ASSERT_TRUE(midnight);
  EXPECT_EQ(L"20240110", DayName(*midnight));
  EXPECT_EQ(L"20240109", DayName(*midnight - 1));
  // Names in this list yield 0, so they count as long past; names in the next list yield no value
  // and, as the pruning test shows, are never deleted.
  for (const wchar_t* ancient : {L"18991231", L"19000101", L"19691231", L"19691301", L"abc"}) {
    EXPECT_EQ(std::optional<std::time_t>(0), DayMidnight(ancient)) << ancient;
  }
  for (const wchar_t* kept : {L"20241301", L"20240100", L"20240132", L"2024"}) {
    EXPECT_FALSE(DayMidnight(kept)) << kept;
  }
}

TEST_F(AntiTrackLogReadTest, DaysAreDeletedFromTheirEighthDayOn) {
  const std::time_t midnight = *DayMidnight(L"20240110");
  struct Case {
    const wchar_t* day;
    std::time_t now;
    bool deleted;
  } cases[] = {
      {L"20240110", midnight + kLogKeepSeconds, true},
      {L"20240110", midnight + kLogKeepSeconds - 1, false},
      {L"19000101", midnight, true},
      {L"20241301", midnight + 100 * kLogKeepSeconds, false},
  };
  // A day is deleted exactly at its midnight plus kLogKeepSeconds and not a second before. The
  // ancient day goes at once because its midnight reads as 0, while the day with month 13 is kept
  // even 100 keep periods later.
  for (const Case& c : cases) {
    Record(c.day, kChrome, TrustedSiteValueName("t.com"), 1);
    AntiTrackLogRead reader = Reader(c.now, {kChrome});
    const AntiTrackLogRead::DayTable* days = reader.LoadLog();
    ASSERT_NE(nullptr, days);
    EXPECT_EQ(!c.deleted, KeyExists(HKEY_CURRENT_USER, DayKey(c.day))) << c.day << " at " << c.now;
    EXPECT_EQ(!c.deleted, days->contains(c.day)) << c.day;
    (void)RegKey::DeleteTree(HKEY_CURRENT_USER, kLogKey, 0);
  }
}

TEST_F(AntiTrackLogReadTest, CountsAreSummedOverTheBrowsersTheCloudAllows) {
  const std::wstring day = L"20240110";
  Record(day, kChrome, TrustedSiteValueName("Tracker.com"), 3);
  Record(day, kEdge, TrustedSiteValueName("tracker.com"), 2);
  Record(day, kOpera, TrustedSiteValueName("tracker.com"), 100);  // not allowed by the cloud
  Record(day, kEdge, L"!!!", 4);                                    // not Base64
  SetQword(HKEY_CURRENT_USER, DayKey(day) + L"\\1\\" + TrustedSiteValueName("silent.com"), L"other", 9);
  SetQword(HKEY_CURRENT_USER, kLogKey, L"updatetime", 77);

  AntiTrackLogRead reader = Reader(*DayMidnight(day) + 3600, {kChrome, kEdge});
  const AntiTrackLogRead::DayTable* days = reader.LoadLog();
  ASSERT_NE(nullptr, days);
  // Tracker.com and tracker.com merge into tracker.com as 3 + 2 = 5, and Opera's 100 is left out.
  // The undecodable name lands under the empty name with 4, and a tracker with no times value
  // counts 0.
  const AntiTrackLogRead::DayTable expected = {{day, {{L"", 4}, {L"silent.com", 0}, {L"tracker.com", 5}}}};
  EXPECT_EQ(expected, *days);
  EXPECT_EQ(77u, reader.UpdateTime());
  EXPECT_EQ(day, reader.TodayDayName());
}

TEST_F(AntiTrackLogReadTest, NoBrowserAllowedMeansNoTableAndNoPruning) {
  Record(L"20000101", kChrome, TrustedSiteValueName("t.com"), 1);
  AntiTrackLogRead reader = Reader(*DayMidnight(L"20240110"), {});
  EXPECT_EQ(nullptr, reader.LoadLog());
  // With no allowed browser, LoadLog answers null and leaves even a very old day in place.
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, DayKey(L"20000101")));
}

// The reader's own browser list comes from the manager: a cloud flag of 17
// counts Chrome and Edge only.
TEST_F(AntiTrackLogReadTest, TheManagersBrowserStatesSelectTheBrowsers) {
  SetQword(HKEY_CURRENT_USER, kAntiTrackKey, kCloudFlagValue, kChrome | kEdge);
  const std::wstring day = L"20240110";
  Record(day, kChrome, TrustedSiteValueName("t.com"), 3);
  Record(day, kEdge, TrustedSiteValueName("t.com"), 2);
  Record(day, kFirefox, TrustedSiteValueName("t.com"), 50);
  AntiTrackManger manager(config_, ScratchDeps());
  AntiTrackLogRead reader([&] { return *DayMidnight(day); },
                          [&] {
                            BrowserStateMap states;
                            manager.CollectBrowserStates(&states);
                            return states;
                          });
  // Firefox's record of 50 is therefore left out, and t.com sums to 3 + 2 = 5.
  const AntiTrackLogRead::DayTable* days = reader.LoadLog();
  ASSERT_NE(nullptr, days);
  EXPECT_EQ(5u, days->at(day).at(L"t.com"));
}

}  // namespace
}  // namespace velamen::test
