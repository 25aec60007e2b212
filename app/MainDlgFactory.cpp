#include "app/MainDlgFactory.h"

#include "app/MainDlg.h"
#include "fileprotect/FilePrivacyEngine.h"
#include "ui/SkinPaths.h"
#include "app/TrayLaunch.h"

namespace velamen {

std::unique_ptr<MainWindow> CreateMainDlg() {
  MainDlgEnvironment environment;
  environment.layoutFolder = LayoutFolder();
  environment.trayStartedByThisRun = TrayStartedByThisProgram();
  environment.registerWithTray = [] { FilePrivacyEngine::Instance().RegisterWithTray(); };
  return std::make_unique<CMainDlg>(std::move(environment));
}

}  // namespace velamen
