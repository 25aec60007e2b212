#pragma once
// Where the suite keeps per-user data it writes itself (usage outbox, crash
// dumps): the "QorSafe" folder in the user's local application data.

#include <string>

namespace velamen::suite {

// %LOCALAPPDATA%\QorSafe\<subfolder> (the environment variable first, as the
// user's session defines it, else the shell's known folder), created when
// missing. Empty when neither names a folder or the folder cannot be made.
std::wstring QorSafeDataFolder(const std::wstring& subfolder = L"");

}  // namespace velamen::suite
