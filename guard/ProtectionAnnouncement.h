#pragma once
// Tells the rest of the suite that an intrusion protection was switched.

namespace velamen {

// The suite's main program window and what it is posted.
inline constexpr wchar_t kSuiteMainWindowClass[] = L"PelqorSafeMainClass";
inline constexpr unsigned kSuiteStateChangedMessage = 1431;
inline constexpr unsigned kSuiteStateChangedParam = 111;

// Posts, in this order and without waiting: to the tray window when there
// is one, to the suite's main window when there is one, and the broadcast
// "QorProtect_StateChg" (suitelink/SuiteMessages.h).
void AnnounceProtectionChange();

}  // namespace velamen
