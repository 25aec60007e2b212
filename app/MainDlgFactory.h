#pragma once

#include <memory>

#include "app/MainWindowRun.h"

namespace velamen {

// The program's main window (class kMainWindowClass), not yet created,
// for the process's UI root and the skin's layout folder.
std::unique_ptr<MainWindow> CreateMainDlg();

}  // namespace velamen
