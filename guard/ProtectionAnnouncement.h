#pragma once
// Tells the rest of the suite that an intrusion protection was switched.

namespace velamen {

// The suite's main program window and what it is posted.
inline constexpr wchar_t kSuiteMainWindowClass[] = L"PelqorSafeMainClass";
inline constexpr unsigned kSuiteStateChangedMessage = 1431;
inline constexpr unsigned kSuiteStateChangedParam = 111;

// Registered message broadcast to every top-level window.
inline constexpr wchar_t kProtectStateChangeMessageName[] = L"QorProtect_StateChg";

// Posts, in this order and without waiting: to the tray window when there
// is one, to the suite's main window when there is one, and the broadcast.
void AnnounceProtectionChange();

}  // namespace velamen
