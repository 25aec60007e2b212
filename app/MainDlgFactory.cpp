#include "app/MainDlgFactory.h"

#include "app/MainDlg.h"
#include "fileprotect/PluginFilePrivacyControl.h"
#include "ui/SkinPaths.h"
#include "app/TrayLaunch.h"
#include "common/SuiteFolder.h"

namespace velamen {

std::unique_ptr<MainWindow> CreateMainDlg() {
  MainDlgEnvironment environment;
  environment.layoutFolder = LayoutFolder();
  environment.trayStartedByThisRun = TrayStartedByThisProgram();
  environment.registerWithTray = [] { PluginFilePrivacyControl(GetSuiteFolder()).RegisterWithTray(); };
  return std::make_unique<CMainDlg>(std::move(environment));
}

}  // namespace velamen
