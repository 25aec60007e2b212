#pragma once
// The two-hour rule after a complete clean of the temporary files, as pure
// arithmetic on local calendar date-times, and the text form of the stored
// moment.

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace velamen {

// A local date-time as days since 1899-12-30, the time of day as the
// fraction. Calendar days, so a day that daylight saving shortens still
// counts as one.
double LocalDateTimeToDays(const SYSTEMTIME& local);

// True when `nowDays` lies two hours or more after `storedDays` (both from
// LocalDateTimeToDays): the difference, rounded away from zero by half a
// second, counts in whole hours truncated toward zero. A stored moment in the
// future never passes.
bool CleanIntervalElapsed(double storedDays, double nowDays);

// The stored "time" value: optional blanks, an optional sign and decimal
// digits, read as far as they go (out-of-range values saturate); anything
// else reads as 0, which means "never cleaned".
std::int64_t ParseStoredCleanTime(std::wstring_view text);

}  // namespace velamen
