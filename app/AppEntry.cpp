#include "app/AppEntry.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <memory>

#include "app/AppModule.h"
#include "app/CloudQueryStart.h"
#include "app/CommandLine.h"
#include "app/CrashReporter.h"
#include "app/MainDlgFactory.h"
#include "fileprotect/MaintenanceRuns.h"
#include "fileprotect/FilePrivacyEngine.h"
#include "app/StartupInit.h"
#include "app/SuiteUtilityObject.h"
#include "suitelink/TrustedLoading.h"
#include "suitelink/UsageReporter.h"
#include "common/FileVersion.h"
#include "common/SuiteFolder.h"
#include "suitelink/AppLanguage.h"
#include "suitelink/SuitePaths.h"

namespace velamen {
namespace {

constexpr wchar_t kFileProtectionSwitch[] = L"openfileprotect";
constexpr int kStartupFailed = -1;

struct LocalFreeDeleter {
  void operator()(wchar_t** argv) const { ::LocalFree(argv); }
};

void ParseProcessCommandLine() {
  int argc = 0;
  std::unique_ptr<wchar_t*, LocalFreeDeleter> argv(::CommandLineToArgvW(::GetCommandLineW(), &argc));
  CommandLine::Instance().Parse(argv ? argc : 0, argv.get());
}

// True when the command line asked for a maintenance run, which then ran.
bool RunMaintenanceIfAsked(const wchar_t* rawCommandLine) {
  FilePrivacyEngine& engine = FilePrivacyEngine::Instance();
  switch (FindMaintenanceSwitch(rawCommandLine)) {
    case MaintenanceSwitch::kUninstall:
      RunUninstall(engine);
      return true;
    case MaintenanceSwitch::kAddInternalRule:
      RunAddInternalRules(engine);
      return true;
    case MaintenanceSwitch::kNone:
      break;
  }
  ParseProcessCommandLine();
  const CommandLine& commandLine = CommandLine::Instance();
  if (!commandLine.Has(kFileProtectionSwitch)) return false;
  RunFileProtectionSwitch(commandLine.GetFirstValue(kFileProtectionSwitch), engine);
  return true;
}

int RunInteractive(HINSTANCE instance, int showCommand, const std::wstring& suiteFolder) {
  SetAppLanguage(kDefaultAppLanguage);
  // Attaches the window manager to the thread before any window exists.
  ::DefWindowProcW(nullptr, 0, 0, 0);
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  AppModule& module = AppModule::Instance();
  module.Init(instance);
  const ScopedHandle cloudQuery = StartCloudAntiTrackQuery(suiteFolder);
  // Both redirection functions are resolved on their first use (common/Wow64).
  UsageReporter& reporter = UsageReporter::Instance();
  if (!reporter.IsStarted()) {
    reporter.Start(suiteFolder + kUtilityLibraryFile, GetFileVersionText(nullptr), &TrustedLoadLibrary);
  }

  const int exitCode = StartupInit(suiteFolder) ? RunMainWindow(showCommand, CreateMainDlg()) : kStartupFailed;

  reporter.Stop(kUsageStopWaitMs);
  module.Term();
  ::CoUninitialize();
  // A query still waiting on the network is abandoned, not killed.
  if (cloudQuery) ::WaitForSingleObject(cloudQuery.get(), kCloudQueryWaitMs);
  return exitCode;
}

}  // namespace

int RunProgram(HINSTANCE instance, const wchar_t* rawCommandLine, int showCommand) {
  ::CoInitialize(nullptr);
  const std::wstring suiteFolder = GetSuiteFolder();
  InitCrashReporter(suiteFolder);
  // Lives to the end of every run: its destructor is the run's last step.
  const SuiteUtilityObject utility(suiteFolder);
  if (RunMaintenanceIfAsked(rawCommandLine)) {
    ::CoUninitialize();
    return 0;
  }
  return RunInteractive(instance, showCommand, suiteFolder);
}

}  // namespace velamen
