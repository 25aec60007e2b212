#pragma once
// list, preview and clean over the trace-cleaning page's manager. A clean
// runs on the preview of the same session: the scan's rows of the selected
// categories are what it removes, and nothing else.

#include <vector>

#include "cli/CliReport.h"
#include "cli/ManagerRun.h"
#include "clean/CleanPrivacyMgr.h"

namespace velamen {

class TraceSession {
 public:
  // `manager` outlives the session.
  TraceSession(CCleanPrivacyMgr& manager, StopSignal& stop, ManagerRun::ItemStep progress);

  // The five file-trace items, then the engine's categories, in page order.
  std::vector<CategoryInfo> Categories() const;

  // Scans every item, then ticks exactly the selected ones; the report lists
  // the rows a clean removes. False when the scan could not start.
  bool Preview(const std::vector<int>& selected, TraceReport& report);
  // Fixes the ticked items and adds what remained and what was freed.
  // False when the fix could not start.
  bool Clean(TraceReport& report);

 private:
  CCleanPrivacyMgr& manager_;
  ManagerRun run_;
};

}  // namespace velamen
