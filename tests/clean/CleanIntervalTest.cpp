/*
 * Tests the helpers behind the two-hour hold after a temp-files clean. Local date-times become
 * fractional day counts, and the hold compares two such counts. The stored clean time is parsed
 * back from text. Every case converts both moments with LocalDateTimeToDays before
 * CleanIntervalElapsed compares them.
 */
#include "clean/CleanInterval.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace velamen {
namespace {

// Builds a local time with milliseconds and day of week left at zero; the conversions below work
// without them.
SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second = 0) {
  SYSTEMTIME time{};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  time.wHour = hour;
  time.wMinute = minute;
  time.wSecond = second;
  return time;
}

// Day 0 is midnight of 1899-12-30, and noon adds half a day: 2000-01-01 12:00 gives 36526.5. The
// February spans check that 2024 is a leap year (2 days) and 2023 is not (1 day).
TEST(CleanIntervalTest, DaysCountFromTheLastDayOf1899) {
  EXPECT_DOUBLE_EQ(LocalDateTimeToDays(At(1899, 12, 30, 0, 0)), 0.0);
  EXPECT_DOUBLE_EQ(LocalDateTimeToDays(At(1970, 1, 1, 0, 0)), 25569.0);
  EXPECT_DOUBLE_EQ(LocalDateTimeToDays(At(2000, 1, 1, 12, 0)), 36526.5);
  EXPECT_DOUBLE_EQ(LocalDateTimeToDays(At(2024, 3, 1, 0, 0)) - LocalDateTimeToDays(At(2024, 2, 28, 0, 0)), 2.0);
  EXPECT_DOUBLE_EQ(LocalDateTimeToDays(At(2023, 3, 1, 0, 0)) - LocalDateTimeToDays(At(2023, 2, 28, 0, 0)), 1.0);
}

// The hold ends only once now is at least two full hours after the stored time. 10:00 to 11:59:59
// fails and 10:00 to 12:00 holds, also across a year end (23:30 to 01:30). A stored time equal to
// or later than now never ends the hold.
TEST(CleanIntervalTest, HoldsFromTwoFullHoursOnTheLocalCalendar) {
  struct Case {
    SYSTEMTIME stored;
    SYSTEMTIME now;
    bool elapsed;
  } cases[] = {
      {At(2024, 5, 6, 10, 0), At(2024, 5, 6, 11, 30), false},
      {At(2024, 5, 6, 10, 0), At(2024, 5, 6, 11, 59), false},
      {At(2024, 5, 6, 10, 0), At(2024, 5, 6, 11, 59, 59), false},
      {At(2024, 5, 6, 10, 0), At(2024, 5, 6, 12, 0), true},
      {At(2024, 5, 6, 10, 0), At(2024, 5, 9, 8, 0), true},
      {At(2023, 12, 31, 23, 30), At(2024, 1, 1, 1, 30), true},
      {At(2024, 2, 28, 23, 0), At(2024, 2, 29, 0, 59), false},
      // A record from the future (the clock was set back) holds files back.
      {At(2024, 5, 6, 12, 0), At(2024, 5, 6, 10, 0), false},
      {At(2024, 5, 6, 10, 0), At(2024, 5, 6, 10, 0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CleanIntervalElapsed(LocalDateTimeToDays(c.stored), LocalDateTimeToDays(c.now)), c.elapsed)
        << c.stored.wHour << ":" << c.stored.wMinute << " -> " << c.now.wDay << " " << c.now.wHour << ":"
        << c.now.wMinute << ":" << c.now.wSecond;
  }
}

// Day fractions are inexact; the half second keeps "exactly two hours" on
// the right side at every moment of a day.
TEST(CleanIntervalTest, ExactlyTwoHoursHoldsAtEveryMinuteOfADay) {
  // The loop stops at 22:00 so hour + 2 stays within the same day.
  for (WORD minuteOfDay = 0; minuteOfDay < 22 * 60; ++minuteOfDay) {
    const WORD hour = minuteOfDay / 60;
    const WORD minute = minuteOfDay % 60;
    const double stored = LocalDateTimeToDays(At(2031, 7, 19, hour, minute, 17));
    // Exactly two hours later must hold and one second less must not. The odd second of 17 gives
    // day fractions that are not round.
    ASSERT_TRUE(CleanIntervalElapsed(stored, LocalDateTimeToDays(At(2031, 7, 19, hour + 2, minute, 17))))
        << hour << ":" << minute;
    ASSERT_FALSE(CleanIntervalElapsed(stored, LocalDateTimeToDays(At(2031, 7, 19, hour + 2, minute, 16))))
        << hour << ":" << minute;
  }
}

// Leading spaces are skipped, one sign is taken, and decimal digits are read up to the first
// non-digit. With no digits the result is 0, so "0x10" reads 0. A value too large to fit clamps to
// the int64 maximum.
TEST(CleanIntervalTest, StoredTimeReadsLeadingDigitsOnly) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    const wchar_t* text;
    std::int64_t value;
  } cases[] = {
      {L"", 0},           {L"abc", 0},          {L"1700000000", 1700000000}, {L"  42", 42},
      {L"-5", -5},        {L"+7", 7},           {L"12abc", 12},              {L"99999999999999999999", kMax},
      {L"- 5", 0},        {L"0x10", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseStoredCleanTime(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace velamen
