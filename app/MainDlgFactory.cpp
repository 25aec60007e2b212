#include "app/MainDlgFactory.h"

#include "app/MainDlg.h"
#include "fileprotect/FilePrivacyEngine.h"
#include "ui/SkinPaths.h"
#include "app/TrayLaunch.h"

namespace velamen {

std::unique_ptr<MainWindow> CreateMainDlg(std::shared_ptr<FirstIdleGate> firstIdle) {
  MainDlgEnvironment environment;
  environment.layoutFolder = LayoutFolder();
  environment.trayStartedByThisRun = TrayStartedByThisProgram();
  // The tray loads the component in its own process when asked: work that
  // would compete with the window's first paint for the cores.
  environment.registerWithTray = [firstIdle = std::move(firstIdle)] {
    firstIdle->Wait();
    FilePrivacyEngine::Instance().RegisterWithTray();
  };
  return std::make_unique<CMainDlg>(std::move(environment));
}

}  // namespace velamen
