#pragma once
// The per-user record of the last complete clean of the temporary files
// ("systempfiles"/"time" in QorCleanPrivacy.ini, seconds since 1970 UTC) and
// the two-hour rule read from it.

#include <cstdint>
#include <string>
#include <utility>

namespace velamen {

class CCleanTimeRecord {
 public:
  // An empty path is a record that is never written and reads as "never
  // cleaned".
  explicit CCleanTimeRecord(std::wstring iniPath) : iniPath_(std::move(iniPath)) {}

  // 0 when the file, the key or a number in it is missing.
  std::int64_t ReadTime() const;
  // Creates the file's folder when it is missing. False when nothing could
  // be written.
  bool WriteTime(std::int64_t secondsSince1970) const;

  // True when the recorded clean lies two hours or more before `now` on the
  // local calendar, or when there is no usable record.
  bool IntervalElapsed(std::int64_t now) const;

  const std::wstring& Path() const { return iniPath_; }

 private:
  std::wstring iniPath_;
};

// %APPDATA%\QorSafe\QorCleanPrivacy.ini; empty when APPDATA is not set.
std::wstring DefaultCleanTimeRecordPath();

// The system clock in seconds since 1970-01-01 UTC.
std::int64_t CurrentUnixTime();

}  // namespace velamen
