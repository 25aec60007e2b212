/*
 * Converts a local calendar date-time to fractional days since 1899-12-30 by a pure day-count
 * formula. It compares two such values against the two-hour rule and parses the stored clean time
 * with saturation.
 */
#include "clean/CleanInterval.h"

#include <cmath>
#include <limits>

namespace velamen {
namespace {

// Half a second as a fraction of a day: 0.5 / 86400.
constexpr double kHalfSecondInDays = 5.787037037037037e-6;
constexpr int kMinimumHours = 2;
// 1970-01-01 counted from 1899-12-30.
constexpr std::int64_t kUnixEpochInDays = 25569;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // Counting the year from March puts the leap day at the end. Eras are 400-year cycles of 146097
  // days; 719468 is the day number of 1970-01-01 on this count. Tracing 1970-01-01: year 1969, era
  // 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, 4 × 146097 + 135080 − 719468 = 0.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

}  // namespace

double LocalDateTimeToDays(const SYSTEMTIME& local) {
  const std::int64_t days = DaysFromCivil(local.wYear, local.wMonth, local.wDay) + kUnixEpochInDays;
  const double seconds = local.wHour * 3600.0 + local.wMinute * 60.0 + local.wSecond;
  return static_cast<double>(days) + seconds / 86400.0;
}

bool CleanIntervalElapsed(double storedDays, double nowDays) {
  double difference = nowDays - storedDays;
  difference += difference < 0 ? -kHalfSecondInDays : kHalfSecondInDays;
  // A difference 0.4 s short of two hours becomes 2.00003 hours after the half-second nudge and
  // truncates to 2, which passes. A stored time half a day ahead gives −12 and fails.
  return std::trunc(difference * 24) >= kMinimumHours;
}

std::int64_t ParseStoredCleanTime(std::wstring_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == L' ' || text[at] == L'\t')) ++at;
  bool negative = false;
  // Only a single sign is read; "--5" stops after the first '-' and gives 0.
  if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) negative = text[at++] == L'-';
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
    const int digit = text[at] - L'0';
    // Checks before multiplying. "9223372036854775807" fits exactly, while one more digit's worth,
    // "9223372036854775808", saturates to the maximum (or the minimum with a leading '-').
    if (value > (kMax - digit) / 10) return negative ? std::numeric_limits<std::int64_t>::min() : kMax;
    value = value * 10 + digit;
  }
  // Non-digits end the number, so "12ab" gives 12 and "abc" gives 0.
  return negative ? -value : value;
}

}  // namespace velamen
