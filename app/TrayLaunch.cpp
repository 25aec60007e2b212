#include "app/TrayLaunch.h"

#include <windows.h>
#include <shlwapi.h>

#include <atomic>

#include "app/TrustedLoading.h"
#include "suite/reririd/TrayContract.h"

namespace velamen {
namespace {

std::atomic<bool> g_trayStartedByThisProgram{false};

}  // namespace

void LaunchTrayIfAbsent(const std::wstring& suiteFolder) {
  if (::FindWindowW(tray::kTrayWindowClass, nullptr) != nullptr) return;
  g_trayStartedByThisProgram.store(true);
  const std::wstring tray = suiteFolder + L"\\sentinel\\RerIrid.exe";
  if (::PathFileExistsW(tray.c_str())) TrustedShellOpen(tray);
}

bool TrayStartedByThisProgram() { return g_trayStartedByThisProgram.load(); }

}  // namespace velamen
