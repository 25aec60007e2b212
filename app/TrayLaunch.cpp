/*
 * Checks once whether the tray window exists and records its absence in a process-wide atomic
 * flag. Later it opens the tray program, and any thread can read the flag.
 */
#include "app/TrayLaunch.h"

#include <windows.h>
#include <shlwapi.h>

#include <atomic>

#include "suitelink/TrustedFile.h"
#include "suite/reririd/TrayContract.h"
#include "suitelink/SuitePaths.h"

namespace velamen {
namespace {

std::atomic<bool> g_trayStartedByThisProgram{false};

}  // namespace

bool ClaimTrayLaunch() {
  // When a tray window already exists, the flag stays false and no launch is claimed.
  if (::FindWindowW(tray::kTrayWindowClass, nullptr) != nullptr) return false;
  g_trayStartedByThisProgram.store(true);
  return true;
}

void LaunchTray(const std::wstring& suiteFolder) {
  const std::wstring tray = suiteFolder + kTrayProgramFile;
  // If the tray program file is missing, nothing is opened and no error is reported.
  if (::PathFileExistsW(tray.c_str())) TrustedShellOpen(tray);
}

bool TrayStartedByThisProgram() { return g_trayStartedByThisProgram.load(); }

}  // namespace velamen
