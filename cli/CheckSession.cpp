/*
 * Runs the privacy check through ManagerRun and turns the results into report lines. RunCheck
 * scans, optionally runs the one-click fix, and then lists the items the scan began, each grouped
 * by PlaceScannedItem. WithoutMarkup removes the skin's style runs from the descriptions.
 */
#include "cli/CheckSession.h"

#include <algorithm>
#include <optional>

#include "examine/ScanGroups.h"

namespace velamen {
namespace {

// The items a scan reached, placed as the page's list places them.
std::vector<CheckItem> ScannedItems(const CExamineMgr& manager, const std::vector<int>& begun) {
  std::vector<CheckItem> items;
  manager.ForEachItem([&](IExamineItem& item) {
    // Items the scan never began are left out, as are those that PlaceScannedItem gives no place.
    if (std::find(begun.begin(), begun.end(), item.GetId()) == begun.end()) return true;
    const std::optional<RowPlace> place = PlaceScannedItem(item.GetRisk(), item.GetLevel());
    if (!place) return true;
    CheckItem line;
    line.id = item.GetId();
    line.name = item.GetName();
    line.description = WithoutMarkup(item.GetDescription());
    line.risk = item.GetRisk();
    line.level = item.GetLevel();
    line.group = place->group;
    line.risky = place->risky;
    line.checked = item.IsChecked();
    items.push_back(std::move(line));
    return true;
  });
  return items;
}

}  // namespace

// A style run reads "[.]attributes[/.]" before the text it styles.
std::wstring WithoutMarkup(const std::wstring& text) {
  // Each opener-to-closer span is dropped and the styled text after it is kept: "a[.]bold[/.]b"
  // becomes "ab".
  constexpr std::wstring_view kOpen = L"[.]";
  constexpr std::wstring_view kClose = L"[/.]";
  std::wstring plain;
  size_t position = 0;
  while (position < text.size()) {
    const size_t open = text.find(kOpen, position);
    if (open == std::wstring::npos) break;
    const size_t close = text.find(kClose, open + kOpen.size());
    // An opener without a closer stops the search, and the rest, opener included, is kept as text.
    if (close == std::wstring::npos) break;
    plain.append(text, position, open - position);
    position = close + kClose.size();
  }
  plain.append(text, position, std::wstring::npos);
  return plain;
}

bool RunCheck(CExamineMgr& manager, StopSignal& stop, const ManagerRun::ItemStep& progress, bool fix,
              CheckReport& report) {
  ManagerRun run(manager, stop, progress);
  const RunOutcome scan = run.Scan();
  if (scan == RunOutcome::kNotStarted) return false;
  report.stopped = scan == RunOutcome::kStopped;
  // The ids the scan began are taken before any fix runs, and the final list is built from them.
  const std::vector<int> scanned = run.begun();
  // No fix runs after a stopped scan or when no checked risky item exists, and fixRan is then left
  // unchanged.
  if (fix && !report.stopped && manager.CountCheckedRisky() > 0) {
    const RunOutcome outcome = run.FixAll(&report.fixedCount, &report.riskyAtStart);
    // If the fix cannot start, RunCheck fails even though the scan ran, and report.items is not
    // filled.
    if (outcome == RunOutcome::kNotStarted) return false;
    report.fixRan = true;
    report.stopped = outcome == RunOutcome::kStopped;
  }
  // After a fix the items show what it left.
  report.items = ScannedItems(manager, scanned);
  return true;
}

}  // namespace velamen
