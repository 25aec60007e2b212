#pragma once

#include <string>

#include "app/StartupBackground.h"

namespace velamen {

// The interactive run's start-up after the background services: single
// instance, tray process, DPI awareness, UI host and resource manager. Once
// this is the one instance, the tray is launched, and the protection plug-ins
// the first page reads are loaded, on `background`. False ends the run
// (another instance has the front now, or the skin cannot be prepared).
bool StartupInit(const std::wstring& suiteFolder, StartupBackground& background);

}  // namespace velamen
