#pragma once
// The desktop-wide announcement of anti-tracking changes: the registered
// message "TS_ANTITRACK_STATE_CHANGE", posted to every top-level window.

#include <windows.h>

namespace velamen {

inline constexpr wchar_t kStateChangeMessageName[] = L"TS_ANTITRACK_STATE_CHANGE";

// lParam of the announcement.
inline constexpr LPARAM kStateChanged = 2;         // after SetState
inline constexpr LPARAM kTrustedSitesChanged = 3;  // after adding or removing sites

// Registered once per process, on first use, from any thread.
UINT StateChangeMessage();

// Posts (never sends) the message to HWND_BROADCAST with wParam 0.
void PostStateChange(LPARAM code);

}  // namespace velamen
