#include "app/StartupInit.h"

#include "app/DpiAwareness.h"
#include "ui/ResourceManager.h"
#include "app/SingleInstance.h"
#include "app/TrayLaunch.h"
#include "ui/UiHost.h"

namespace velamen {

bool StartupInit(const std::wstring& suiteFolder, StartupBackground& background) {
  if (!ClaimSingleInstance()) return false;
  if (ClaimTrayLaunch()) background.Post([suiteFolder] { LaunchTray(suiteFolder); });
  InitDpiAwareness(suiteFolder);
  // A host that cannot be bound is reported by the resource manager.
  LoadUiHost(suiteFolder);
  return InitResourceManager(LoadedUiRoot().Get());
}

}  // namespace velamen
