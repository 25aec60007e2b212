#pragma once

#include <string>

namespace velamen {

// The interactive run's start-up after the background services: single
// instance, tray process, DPI awareness, UI host and resource manager.
// False ends the run (another instance has the front now, or the skin
// cannot be prepared).
bool StartupInit(const std::wstring& suiteFolder);

}  // namespace velamen
