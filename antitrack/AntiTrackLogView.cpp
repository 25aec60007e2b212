/*
 * Turns the loaded day table into display lines, in the map's ascending day order with each day's
 * trackers ascending, and adds up the total number of blocks.
 */
#include "antitrack/AntiTrackLogView.h"

#include <limits>

namespace velamen {
namespace {

constexpr size_t kDayNameLength = 8;

}  // namespace

std::uint64_t TotalBlockedTrackers(const AntiTrackLogRead::DayTable* days) {
  // Saturates rather than wrapping: the counts come from records another
  // component writes.
  std::uint64_t total = 0;
  if (days == nullptr) return total;
  for (const auto& [day, trackers] : *days) {
    for (const auto& [tracker, count] : trackers) {
      const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - total;
      // Example: with the total at max-3 and a count of 10, only 3 is added, and the total stays
      // pinned at the maximum.
      total += count < room ? count : room;
    }
  }
  return total;
}

AntiTrackLogView BuildAntiTrackLogView(const AntiTrackLogRead::DayTable* days, std::wstring_view today) {
  AntiTrackLogView view;
  if (days == nullptr) return view;
  for (const auto& [day, trackers] : *days) {
    // The length check means a name shorter than eight characters is never taken as today,
    // whatever `today` holds.
    const bool isToday = day.size() >= kDayNameLength && day == today;
    // Header lines carry an empty count; tracker lines carry their count in decimal.
    view.lines.push_back({true, isToday ? kLogTodayHeader : kLogEarlierHeader, {}});
    for (const auto& [tracker, count] : trackers) view.lines.push_back({false, tracker, std::to_wstring(count)});
  }
  view.total = TotalBlockedTrackers(days);
  return view;
}

}  // namespace velamen
