#pragma once
// Reads the log of blocked trackers that the suite's browser protection
// keeps in the registry (per day, per browser, per tracker a count), prunes
// days older than eight days, and folds the rest into one table per day of
// tracker -> blocks summed over the browsers the cloud allows.
//
// Threads: the UI thread. The suite may write records meanwhile; a record
// added during a load may or may not be counted.

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>

#include "antitrack/BrowserTypes.h"

namespace velamen {

class AntiTrackLogRead {
 public:
  // Tracker text (lower-cased) -> number of blocks.
  using TrackerTable = std::map<std::wstring, std::uint64_t>;
  // Day name ("YYYYMMDD") -> its trackers, ascending.
  using DayTable = std::map<std::wstring, TrackerTable>;

  // The process's reader: the system clock and the browser manager.
  static AntiTrackLogRead& Instance();

  // `clock`: seconds since 1970. `browsers`: the browsers the cloud allows
  // (only the keys of the map are used).
  AntiTrackLogRead(std::function<std::time_t()> clock, std::function<BrowserStateMap()> browsers);

  // Rebuilds the table. Null, with nothing pruned or read, when the cloud
  // allows no browser. The table is owned here and valid until the next load.
  const DayTable* LoadLog();

  // "updatetime" as read by the last load.
  std::uint64_t UpdateTime() const { return updateTime_; }
  // The name of the current local day, to match against the table.
  std::wstring TodayDayName() const;

 private:
  void AddBrowserDay(const std::wstring& day, BrowserBit bit);

  std::function<std::time_t()> clock_;
  std::function<BrowserStateMap()> browsers_;
  std::uint64_t updateTime_ = 0;
  DayTable days_;
};

}  // namespace velamen
