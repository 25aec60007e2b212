#pragma once
// Paths of files in the system's own folders. The folder functions answer
// without a trailing backslash (except at a drive root), so names are joined
// with exactly one. Each answers an empty text when the folder is unknown.

#include <string>
#include <string_view>

namespace velamen {

// GetWindowsDirectoryW: the Windows folder this user sees.
std::wstring WindowsFolderPath(std::wstring_view relative);
// GetSystemWindowsDirectoryW: the shared Windows folder, even under a
// per-user Windows folder of a terminal server.
std::wstring SystemWindowsFolderPath(std::wstring_view relative);
// GetSystemDirectoryW: System32 (SysWOW64's view of it under WOW64).
std::wstring SystemFolderPath(std::wstring_view relative);

// `folder` and `relative` joined with one backslash.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view relative);

}  // namespace velamen
