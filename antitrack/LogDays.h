#pragma once
// The day and tracker names of the blocked-tracker log, as the suite's
// browser protection writes them: days are local dates "YYYYMMDD", trackers
// the Base64 of their ANSI text.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace velamen {

// Days at least this old (from their local midnight) are pruned.
inline constexpr std::time_t kLogKeepSeconds = 8 * 24 * 60 * 60;

// Local midnight of the day a name stands for, read as "%04hd%02hd%02hd".
// 0 for a year before 1970 (such a day counts as ancient). Nothing for a
// date that cannot be a day (month not 1-12, day not 1-31, or beyond what
// the C library can represent): such a day is kept and treated as current.
std::optional<std::time_t> DayMidnight(std::wstring_view name);

bool IsDayExpired(std::wstring_view name, std::time_t now);

// "YYYYMMDD" of the local date of `when`.
std::wstring DayName(std::time_t when);

// The tracker a key name stands for, lower-cased; empty when the name does
// not decode.
std::wstring TrackerFromKeyName(std::wstring_view name);

}  // namespace velamen
