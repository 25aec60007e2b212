#pragma once

#include <memory>

#include "app/MainWindowRun.h"

namespace velamen {

// The program's main window (class kMainWindowClass), not yet created.
// Null while the program has no main window of its own.
std::unique_ptr<MainWindow> CreateMainDlg();

}  // namespace velamen
