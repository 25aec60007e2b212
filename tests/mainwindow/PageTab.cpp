/*
 * Selects a main-window tab in three steps: the window's root element, the strip found by
 * kMainTabStripId, then its ITabStrip interface. Any failed step returns false.
 */
#include "tests/mainwindow/PageTab.h"

#include "app/MainDlg.h"
#include "common/ComPtr.h"
#include "ui/UiRoot.h"

namespace velamen::test {

bool SelectPageTab(HWND mainWindow, int index) {
  ComPtr<ISkinElement> root, strip;
  ComPtr<ITabStrip> tabs;
  if (FAILED(ProcessUiRoot()->GetWindowElement(mainWindow, root.Put())) ||
      FAILED(root->FindById(kMainTabStripId, strip.Put())) ||
      FAILED(strip->QueryInterface(IID_ITabStrip, tabs.PutVoid()))) {
    return false;
  }
  tabs->SelectItem(index);
  return true;
}

}  // namespace velamen::test
