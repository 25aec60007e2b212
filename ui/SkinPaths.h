#pragma once
// Where the program's layouts and themes live below the suite folder.

#include <string>

#include "suitelink/SuitePaths.h"

namespace velamen {

// Layout file names of the windows that are not pages (a page names its own):
// each starts with a separator, so joining one to the layout folder (which
// ends with one) gives two in a row; the UI host reads that form.
inline constexpr wchar_t kMainDlgLayout[] = L"\\MainDlg.xml";
inline constexpr wchar_t kMessageBoxDlgLayout[] = L"\\MessageBoxDlg.xml";

// Below the theme root.
inline constexpr wchar_t kSiteUIMsgBoxLayout[] = L"\\Common\\XML\\SiteUIMsgBox.xml";
inline constexpr wchar_t kSiteUIMsgBoxNewLayout[] = L"\\Common\\XML\\SiteUIMsgBox_new.xml";

// Cached for the process from UiHostFolder(); an empty cache (the suite
// folder could not be read yet) is rebuilt on the next call. Any thread.
std::wstring ThemeRoot();
std::wstring LayoutFolder();

// The layout folder followed directly by the file name ("\MainDlg.xml").
std::wstring LayoutFilePath(const wchar_t* fileName);

}  // namespace velamen
