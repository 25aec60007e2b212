/*
 * Drives the manager for one console session. Categories lists every manager item with its engine
 * key where it has one. Preview scans, applies the caller's selection, and records the checked
 * rows as TraceEntries. Clean runs the fix, then sorts the entries Preview recorded into those
 * that remain and bytes freed. Clean works only on what Preview put in the report, so Preview must
 * fill the same report first.
 */
#include "cli/TraceSession.h"

#include <algorithm>
#include <map>

#include "cli/TraceEntries.h"
#include "clean/TraceCleanItem.h"

namespace velamen {
namespace {

// The engine categories' keys by item id. The examination holds one
// CTraceCleanItem per category and nothing else.
std::map<int, std::wstring> EngineKeys(const CCleanPrivacyMgr& manager) {
  std::map<int, std::wstring> keys;
  const CTraceExamine& examine = manager.traceExamine();
  for (int index = 0; index < examine.GetItemCount(); ++index) {
    // The map is keyed by item id so that Categories, which walks the manager's items instead, can
    // find each item's key.
    const auto* item = static_cast<const CTraceCleanItem*>(examine.GetItem(index));
    keys[item->GetId()] = item->categoryId();
  }
  return keys;
}

}  // namespace

TraceSession::TraceSession(CCleanPrivacyMgr& manager, StopSignal& stop, ManagerRun::ItemStep progress)
    : manager_(manager), run_(manager, stop, std::move(progress)) {}

std::vector<CategoryInfo> TraceSession::Categories() const {
  const std::map<int, std::wstring> keys = EngineKeys(manager_);
  std::vector<CategoryInfo> categories;
  manager_.ForEachItem([&](IExamineItem& item) {
    CategoryInfo category;
    category.id = item.GetId();
    // Items outside the examination keep an empty key.
    if (const auto key = keys.find(category.id); key != keys.end()) category.key = key->second;
    category.name = item.GetName();
    category.defaultChecked = item.GetDefaultChecked();
    categories.push_back(std::move(category));
    return true;
  });
  return categories;
}

bool TraceSession::Preview(const std::vector<int>& selected, TraceReport& report) {
  // Read before the scan, in manager order; categories[index++] below assumes ForEachItem visits
  // the same items in the same order here.
  const std::vector<CategoryInfo> categories = Categories();
  const RunOutcome outcome = run_.Scan();
  if (outcome == RunOutcome::kNotStarted) return false;
  report.stopped = outcome == RunOutcome::kStopped;
  // A scan resets every item to its default tick; the selection is applied
  // afterwards, to the item and its rows alike.
  size_t index = 0;
  manager_.ForEachItem([&](IExamineItem& item) {
    const CategoryInfo& category = categories[index++];
    const bool chosen = std::find(selected.begin(), selected.end(), item.GetId()) != selected.end();
    item.SetChecked(chosen, true);
    // Unchosen items and items with zero risk add nothing to the report, but they are still ticked
    // or unticked above.
    if (!chosen || item.GetRisk() == 0) return true;
    CategoryTraces traces;
    traces.category = category;
    for (int row = 0; row < item.GetDetailCount(); ++row) {
      const DetailPtr detail = item.GetDetail(row);
      // Only ticked rows that are not placeholders are recorded, and a null detail is skipped.
      if (detail && detail->IsChecked() && !detail->IsPlaceholder()) traces.traces.push_back(ReadTraceEntry(detail->GetText()));
    }
    // A chosen category whose rows were all filtered out is left out of the report.
    if (!traces.traces.empty()) report.categories.push_back(std::move(traces));
    return true;
  });
  return true;
}

bool TraceSession::Clean(TraceReport& report) {
  int nowSafe = 0;
  int riskyAtStart = 0;
  const RunOutcome outcome = run_.FixAll(&nowSafe, &riskyAtStart);
  if (outcome == RunOutcome::kNotStarted) return false;
  report.cleaned = true;
  // A stop recorded during Preview stays set even when the fix finishes.
  report.stopped = report.stopped || outcome == RunOutcome::kStopped;
  for (CategoryTraces& category : report.categories) {
    for (const TraceEntry& trace : category.traces) {
      // StillThere never finds registry or other entries, so they always count as freed and add
      // their size field, which ReadTraceEntry sets only for files.
      if (StillThere(trace)) {
        category.remained.push_back(trace);
      } else {
        category.freedBytes += trace.size;
      }
    }
  }
  return true;
}

}  // namespace velamen
