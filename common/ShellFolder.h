#pragma once
// Special-folder names used by path expressions and the folders behind them.

#include <string>

namespace velamen {

// The shell folder id (CSIDL number) of a name such as "CSIDL_APPDATA" or
// "WINDIR", compared after upper-casing; 0 when the name is no special folder.
// The ids are what stored rule files rely on.
int SpecialFolderFromName(const std::wstring& name);

// The folder's path without a trailing backslash; the folder is not created.
// Empty when the system has no such folder.
std::wstring SpecialFolderPath(int folderId);

// As SpecialFolderPath, with a backslash appended; empty (no lone backslash)
// when the system has no such folder.
std::wstring SpecialFolderPathWithBackslash(int folderId);

}  // namespace velamen
