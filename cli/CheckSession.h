#pragma once
// check over the privacy check's manager: its scan, grouped as the page
// groups it, and optionally the one-click fix of the checked risky items.

#include "cli/CliReport.h"
#include "cli/ManagerRun.h"

namespace velamen {

// False when a run could not start.
bool RunCheck(CExamineMgr& manager, StopSignal& stop, const ManagerRun::ItemStep& progress, bool fix,
              CheckReport& report);

// The text without the skin's style runs.
std::wstring WithoutMarkup(const std::wstring& text);

}  // namespace velamen
