/*
 * Reads the log key's day subkeys. A day that IsDayExpired reports is deleted with its whole tree.
 * Each remaining day is read once per allowed browser: the browser's subkey is named by its bit in
 * decimal and holds one subkey per tracker with a "times" count. Counts for the same tracker are
 * summed across browsers into days_, which each LoadLog rebuilds from scratch.
 */
#include "antitrack/AntiTrackLogRead.h"

#include <utility>

#include "antitrack/LogDays.h"
#include "common/RegKey.h"
#include "common/RegistryValues.h"
#include "suite/wardproxy/AntiTrackKeys.h"

namespace velamen {
namespace {

const wchar_t kUpdateTimeValue[] = L"updatetime";
const wchar_t kTimesValue[] = L"times";

std::wstring LogPath(const std::wstring& relative) { return std::wstring(kLogKey) + L"\\" + relative; }

}  // namespace

AntiTrackLogRead::AntiTrackLogRead(std::function<std::time_t()> clock, std::function<BrowserStateMap()> browsers)
    : clock_(std::move(clock)), browsers_(std::move(browsers)) {}

std::wstring AntiTrackLogRead::TodayDayName() const { return DayName(clock_()); }

const AntiTrackLogRead::DayTable* AntiTrackLogRead::LoadLog() {
  // This is read before the browser check, so UpdateTime reflects the registry even when LoadLog
  // returns null.
  updateTime_ = ReadRegistryQword(HKEY_CURRENT_USER, kLogKey, kUpdateTimeValue, 0);
  days_.clear();
  const BrowserStateMap browsers = browsers_();
  if (browsers.empty()) return nullptr;

  const std::time_t now = clock_();
  RegKey log;
  // A missing log key gives an empty table rather than null; null is kept for "no browser
  // allowed".
  if (log.Open(HKEY_CURRENT_USER, kLogKey, KEY_READ) != ERROR_SUCCESS) return &days_;
  for (const std::wstring& day : log.SubkeyNames()) {
    if (IsDayExpired(day, now)) {
      (void)RegKey::DeleteTree(HKEY_CURRENT_USER, LogPath(day), 0);
      continue;
    }
    for (const auto& entry : browsers) AddBrowserDay(day, entry.first);
  }
  return &days_;
}

void AntiTrackLogRead::AddBrowserDay(const std::wstring& day, BrowserBit bit) {
  // Example: day D and bit 4 give the path <log key>\D\4.
  const std::wstring browserPath = LogPath(day + L"\\" + std::to_wstring(static_cast<std::uint32_t>(bit)));
  RegKey browser;
  if (browser.Open(HKEY_CURRENT_USER, browserPath, KEY_READ) != ERROR_SUCCESS) return;
  const std::vector<std::wstring> trackers = browser.SubkeyNames();
  // A browser with no trackers on a day adds nothing, so a day with nothing logged never gets an
  // entry.
  if (trackers.empty()) return;
  TrackerTable& table = days_[day];
  for (const std::wstring& name : trackers) {
    // Key names that TrackerFromKeyName maps to the same text share one count.
    std::uint64_t& count = table[TrackerFromKeyName(name)];
    count += ReadRegistryQword(HKEY_CURRENT_USER, browserPath + L"\\" + name, kTimesValue, 0);
  }
}

}  // namespace velamen
