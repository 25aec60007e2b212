#include "app/MainDlgFactory.h"

namespace velamen {

std::unique_ptr<MainWindow> CreateMainDlg() {
  // The skinned main window and its pages are drawn by the UI host, which
  // the program cannot bind yet (see LoadUiHost).
  return nullptr;
}

}  // namespace velamen
