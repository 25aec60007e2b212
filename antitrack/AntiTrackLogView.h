#pragma once
// The protection log page's lines: per day a header ("今天" for the current
// day, "以往" for every other), then its trackers with their counts, and the
// total of every count shown.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "antitrack/AntiTrackLogRead.h"

namespace velamen {

inline constexpr wchar_t kLogTodayHeader[] = L"今天";
inline constexpr wchar_t kLogEarlierHeader[] = L"以往";

struct AntiTrackLogLine {
  bool header = false;
  std::wstring text;  // the header, or the tracker
  std::wstring count;  // empty for a header
};

struct AntiTrackLogView {
  std::vector<AntiTrackLogLine> lines;
  std::uint64_t total = 0;
};

// Every count of every day, saturating; 0 for null.
std::uint64_t TotalBlockedTrackers(const AntiTrackLogRead::DayTable* days);

// `days` may be null (no browser allowed): no lines, total 0. `today` is the
// current day's name; a day is today when its name has at least eight
// characters and equals it.
AntiTrackLogView BuildAntiTrackLogView(const AntiTrackLogRead::DayTable* days, std::wstring_view today);

}  // namespace velamen
