#pragma once
// The program's main window as page tests use it: the standard pages drawn
// from the suite image's skin, one of them the page under test, made on the
// test's own environment; and tab selection as a click on a tab does it.

#include <windows.h>

#include <functional>
#include <string>

#include "app/MainDlg.h"

namespace velamen::test {

// Makes the page under test; `tabIcon` is the standard page's.
using PageMaker = std::function<IFunction*(ISkinRoot* uiRoot, HBITMAP tabIcon, const std::wstring& layoutFolder)>;

// The main window's environment over the suite image, with the page at
// `index` (FunctionIndex) made by `makePage` in place of the standard one.
MainDlgEnvironment MainWindowWithPage(int index, PageMaker makePage);

// False when the window has no tab strip.
bool SelectPageTab(HWND mainWindow, int index);

}  // namespace velamen::test
