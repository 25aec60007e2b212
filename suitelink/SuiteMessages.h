#pragma once
// Window messages the suite's processes announce changes with, registered by
// name so that every process agrees on their numbers.

#include <windows.h>

namespace velamen {

// Broadcast after an intrusion or idle-protection switch; the main window
// answers it by refreshing its protection pages.
inline constexpr wchar_t kProtectStateChangeMessage[] = L"QorProtect_StateChg";

// The registered "QorProtect_StateChg" message (registered once per process).
UINT ProtectStateChangeMessage();

}  // namespace velamen
