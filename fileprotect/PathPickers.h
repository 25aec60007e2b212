#pragma once
// The system's folder browser and open-file dialog, as the settings dialog
// asks for a folder or a file to protect.

#include <windows.h>

#include <optional>
#include <string>

namespace velamen {

// The folder chosen over `owner`; nothing when cancelled.
std::optional<std::wstring> PickFolder(HWND owner);
// The file chosen over `owner` (one filter: every file); nothing when cancelled.
std::optional<std::wstring> PickFile(HWND owner);

}  // namespace velamen
