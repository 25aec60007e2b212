/*
 * Converts between the log's day names and local times, and decodes tracker key names. mktime and
 * localtime_s tie both directions to the machine's time zone.
 */
#include "antitrack/LogDays.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "antitrack/AnsiText.h"
#include "antitrack/TrustedSiteNames.h"

namespace velamen {

std::optional<std::time_t> DayMidnight(std::wstring_view name) {
  const std::wstring text(name);
  short year = 0;
  short month = 0;
  // Fields that do not scan stay 0, so a name without a leading year counts as ancient.
  short day = 0;
  (void)std::swscanf(text.c_str(), L"%04hd%02hd%02hd", &year, &month, &day);
  // The log began long after 1970: an earlier day is ancient whatever its
  // other fields say.
  if (year < 1970) return 0;
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  std::tm local = {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  // mktime chooses daylight saving. An out-of-range day, such as 31 in a 30-day month, passes the
  // check and is carried into the next month.
  local.tm_isdst = -1;
  const std::time_t midnight = std::mktime(&local);
  if (midnight == static_cast<std::time_t>(-1)) return std::nullopt;
  return midnight;
}

bool IsDayExpired(std::wstring_view name, std::time_t now) {
  const std::optional<std::time_t> midnight = DayMidnight(name);
  // A day is expired at exactly eight days: 691200 seconds after its midnight already counts. A
  // date that cannot be read is kept.
  return midnight && now - *midnight >= kLogKeepSeconds;
}

std::wstring DayName(std::time_t when) {
  std::tm local = {};
  if (localtime_s(&local, &when) != 0) return {};
  wchar_t text[16];
  std::swprintf(text, std::size(text), L"%.4d%.2d%.2d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return text;
}

std::wstring TrackerFromKeyName(std::wstring_view name) {
  // Tracker names use the same encoding as trusted-site names.
  std::wstring tracker = WideFromAnsi(TrustedSiteFromValueName(name).value_or(std::string()));
  if (!tracker.empty()) ::CharLowerBuffW(tracker.data(), static_cast<DWORD>(tracker.size()));
  return tracker;
}

}  // namespace velamen
