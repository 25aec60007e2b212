/*
 * Posts the protection-changed notices to the tray window, the suite's main window and every
 * top-level window, without waiting for any of them.
 */
#include "guard/ProtectionAnnouncement.h"

#include <windows.h>

#include "suite/reririd/TrayContract.h"
#include "suitelink/SuiteMessages.h"

namespace velamen {

void AnnounceProtectionChange() {
  if (const HWND tray = ::FindWindowW(tray::kTrayWindowClass, nullptr)) {
    ::PostMessageW(tray, tray::kProtectionSwitchedMessage, tray::kProtectionSwitchedParam,
                   tray::kPrivacyProgramSender);
  }
  // A window that is not found is skipped; the broadcast is posted regardless.
  if (const HWND suite = ::FindWindowW(kSuiteMainWindowClass, nullptr)) {
    ::PostMessageW(suite, kSuiteStateChangedMessage, kSuiteStateChangedParam, 0);
  }
  ::PostMessageW(HWND_BROADCAST, ProtectStateChangeMessage(), 0, 0);
}

}  // namespace velamen
