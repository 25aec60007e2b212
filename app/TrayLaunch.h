#pragma once
// Starting the suite's resident tray process when it is not running.

#include <string>

namespace velamen {

// When no tray window exists: remembers that this program started the tray
// and opens "sentinel\RerIrid.exe" of the suite folder (after the trust
// decision) if it is there.
void LaunchTrayIfAbsent(const std::wstring& suiteFolder);

// Whether LaunchTrayIfAbsent found the tray missing in this run; the main
// window then watches for it.
bool TrayStartedByThisProgram();

}  // namespace velamen
