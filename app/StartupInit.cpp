#include "app/StartupInit.h"

#include "app/DpiAwareness.h"
#include "ui/ResourceManager.h"
#include "app/SingleInstance.h"
#include "app/TrayLaunch.h"
#include "fileprotect/FilePrivacyEngine.h"
#include "guard/ProtectionStateService.h"
#include "ui/UiHost.h"

namespace velamen {
namespace {

// The first reads of the privacy-check page's start view load these.
void LoadProtectionPluginsAhead() {
  ProtectionStateService::Instance().LoadAhead();
  (void)FilePrivacyEngine::Instance().Load();
}

}  // namespace

void LoadDisplayDriver() {
  // The screen's size comes from the driver.
  (void)::GetSystemMetrics(SM_CXSCREEN);
}

void ConnectThreadToDisplay() {
  // The cheapest question for the display server: the cursor position.
  POINT cursor{};
  (void)::GetCursorPos(&cursor);
}

bool StartupInit(const std::wstring& suiteFolder, StartupBackground& background,
                 StartupBackground& afterFirstPaint) {
  if (!ClaimSingleInstance()) return false;
  background.Post(&LoadProtectionPluginsAhead);
  if (ClaimTrayLaunch()) afterFirstPaint.Post([suiteFolder] { LaunchTray(suiteFolder); });
  InitDpiAwareness(suiteFolder);
  // A host that cannot be bound is reported by the resource manager.
  LoadUiHost(suiteFolder);
  return InitResourceManager(LoadedUiRoot().Get());
}

}  // namespace velamen
