#pragma once
// Starting the suite's resident tray process when it is not running.

#include <string>

namespace velamen {

// True when no tray window exists: this program then starts the tray, which
// it remembers.
bool ClaimTrayLaunch();

// Opens "sentinel\RerIrid.exe" of the suite folder (after the trust
// decision) if it is there.
void LaunchTray(const std::wstring& suiteFolder);

// Whether ClaimTrayLaunch found the tray missing in this run; the main
// window then watches for it.
bool TrayStartedByThisProgram();

}  // namespace velamen
