#pragma once
// Which folders and files the user may not protect, and the message that
// says why. The checks run in a fixed order; the first that applies wins.

#include <windows.h>

#include <string>

namespace velamen {

// The message refusing the folder, empty when it may be added. `attributes`
// are the folder's (INVALID_FILE_ATTRIBUTES when unknown); `windowsFolder`
// is the system's Windows folder.
std::wstring FolderRefusal(const std::wstring& folder, DWORD attributes, const std::wstring& windowsFolder);

// The same for a file.
std::wstring FileRefusal(const std::wstring& file, DWORD attributes);

// Whether `path` is the Windows folder or lies below it, without regard to case.
bool IsInWindowsFolder(const std::wstring& path, const std::wstring& windowsFolder);

}  // namespace velamen
