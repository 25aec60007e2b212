#pragma once

#include <memory>

#include "app/FirstIdleGate.h"
#include "app/MainWindowRun.h"

namespace velamen {

// The program's main window (class kMainWindowClass), not yet created,
// for the process's UI root and the skin's layout folder. Its registration
// with the tray waits for `firstIdle`.
std::unique_ptr<MainWindow> CreateMainDlg(std::shared_ptr<FirstIdleGate> firstIdle);

}  // namespace velamen
