#pragma once
// status and protect over the stores and services the pages read and switch.
//
// Threads: the main thread.

#include "cli/CliReport.h"
#include "cli/ProtectionKinds.h"

namespace velamen {

StatusReport ReadProtectionStatus();

// Switches as the page's switch does (with its announcements); false when
// the protection cannot be switched here. `line` gets the state afterwards.
bool SwitchProtection(const ProtectionKindName& kind, bool on, ProtectionLine& line);

}  // namespace velamen
