/*
 * Builds a main-window environment in which one standard page is replaced by a test's page, and
 * selects a page tab through the window's tab strip element.
 */
#include "tests/mainwindow/PageHost.h"

#include <utility>
#include <vector>

#include "common/ComPtr.h"
#include "tests/support/SuiteImage.h"
#include "suitelink/SuitePaths.h"
#include "ui/UiRoot.h"

namespace velamen::test {

MainDlgEnvironment MainWindowWithPage(int index, PageMaker makePage) {
  MainDlgEnvironment environment;
  environment.layoutFolder = LayoutFolderFor(SuiteImageFolder());
  environment.makePages = [index, makePage = std::move(makePage)](ISkinRoot* uiRoot, const std::wstring& folder) {
    std::vector<FunctionPage> pages = MakeStandardPages(uiRoot, folder);
    IFunction*& standard = pages[index].function;
    // The tab icon is read before Destroy so the new page gets the standard page's icon;
    // `standard` refers into the vector, so assigning it replaces that slot.
    IFunction* page = makePage(uiRoot, standard->GetTabIcon(), folder);
    standard->Destroy();
    standard = page;
    return pages;
  };
  return environment;
}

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
