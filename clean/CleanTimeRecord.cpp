/*
 * Reads and writes the last-clean time as a decimal count of seconds in a per-user ini file. The
 * interval check turns the stored time and the current time into local calendar days and passes
 * both to CleanIntervalElapsed.
 */
#include "clean/CleanTimeRecord.h"

#include <windows.h>

#include <cwchar>
#include <optional>

#include "clean/CleanInterval.h"

namespace velamen {
namespace {

constexpr wchar_t kSection[] = L"systempfiles";
constexpr wchar_t kKey[] = L"time";
// FILETIME counts 100 ns from 1601-01-01.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// The seconds between the two epochs, added to move a 1970-based count onto the 1601 base that
// FILETIME uses.
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

std::optional<double> LocalDays(std::int64_t secondsSince1970) {
  // The range check keeps the tick count from going negative and keeps (seconds + offset) *
  // 10,000,000 within 64 bits; 0 seconds, for example, gives 116,444,736,000,000,000 ticks. A time
  // out of range, or a conversion that fails, gives no date.
  if (secondsSince1970 < -kSecondsFrom1601To1970 ||
      secondsSince1970 > (INT64_MAX / kTicksPerSecond) - kSecondsFrom1601To1970) {
    return std::nullopt;
  }
  const ULONGLONG ticks = static_cast<ULONGLONG>(secondsSince1970 + kSecondsFrom1601To1970) * kTicksPerSecond;
  FILETIME fileTime{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  if (!::FileTimeToSystemTime(&fileTime, &utc) || !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
    return std::nullopt;
  }
  return LocalDateTimeToDays(local);
}

}  // namespace

std::int64_t CCleanTimeRecord::ReadTime() const {
  if (iniPath_.empty()) return 0;
  wchar_t text[32] = {};
  ::GetPrivateProfileStringW(kSection, kKey, L"", text, ARRAYSIZE(text), iniPath_.c_str());
  return ParseStoredCleanTime(text);
}

bool CCleanTimeRecord::WriteTime(std::int64_t secondsSince1970) const {
  if (iniPath_.empty()) return false;
  const size_t slash = iniPath_.find_last_of(L"\\/");
  // Only the last folder in the path is created. If creating it fails, for example because it
  // already exists, that is ignored, and the write alone decides the result.
  if (slash != std::wstring::npos) ::CreateDirectoryW(iniPath_.substr(0, slash).c_str(), nullptr);
  wchar_t text[32] = {};
  std::swprintf(text, ARRAYSIZE(text), L"%lld", static_cast<long long>(secondsSince1970));
  return ::WritePrivateProfileStringW(kSection, kKey, text, iniPath_.c_str()) != FALSE;
}

bool CCleanTimeRecord::IntervalElapsed(std::int64_t now) const {
  const std::int64_t recorded = ReadTime();
  if (recorded == 0) return true;  // never cleaned
  const std::optional<double> stored = LocalDays(recorded);
  const std::optional<double> current = LocalDays(now);
  // Without two dates to compare there is nothing to hold the files back.
  if (!stored || !current) return true;
  return CleanIntervalElapsed(*stored, *current);
}

std::wstring DefaultCleanTimeRecordPath() {
  const DWORD size = ::GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
  if (size == 0) return {};
  std::wstring appData(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(L"APPDATA", appData.data(), size);
  // The first call gives the size including the terminating null. If the second call needs as much
  // or more, the variable changed between the two calls, and the path is given up.
  if (length == 0 || length >= size) return {};
  appData.resize(length);
  if (appData.back() != L'\\' && appData.back() != L'/') appData += L'\\';
  return appData + L"QorSafe\\QorCleanPrivacy.ini";
}

std::int64_t CurrentUnixTime() {
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  // Ticks are cut down to whole seconds before the 1970 offset is taken off.
  return static_cast<std::int64_t>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970;
}

}  // namespace velamen
