#include "app/AppEntry.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/AppModule.h"
#include "app/CloudQueryStart.h"
#include "app/CommandLine.h"
#include "app/CrashReporter.h"
#include "app/FirstIdleGate.h"
#include "app/MainDlgFactory.h"
#include "fileprotect/MaintenanceRuns.h"
#include "fileprotect/FilePrivacyEngine.h"
#include "app/StartupBackground.h"
#include "app/StartupInit.h"
#include "app/SuiteUtilityObject.h"
#include "suitelink/TrustedLoading.h"
#include "suitelink/UsageReporter.h"
#include "common/FileVersion.h"
#include "common/SuiteFolder.h"
#include "suitelink/AppLanguage.h"
#include "suitelink/SuitePaths.h"
#include "ui/UiHost.h"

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

// The maintenance run the command line asks for, as work still to do; empty
// for an interactive run.
std::function<void()> MaintenanceRunFor(const wchar_t* rawCommandLine) {
  switch (FindMaintenanceSwitch(rawCommandLine)) {
    case MaintenanceSwitch::kUninstall:
      return [] { RunUninstall(FilePrivacyEngine::Instance()); };
    case MaintenanceSwitch::kAddInternalRule:
      return [] { RunAddInternalRules(FilePrivacyEngine::Instance()); };
    case MaintenanceSwitch::kNone:
      break;
  }
  ParseProcessCommandLine();
  const CommandLine& commandLine = CommandLine::Instance();
  if (!commandLine.Has(kFileProtectionSwitch)) return {};
  return [value = commandLine.GetFirstValue(kFileProtectionSwitch)] {
    RunFileProtectionSwitch(value, FilePrivacyEngine::Instance());
  };
}

int RunInteractive(HINSTANCE instance, int showCommand, const std::wstring& suiteFolder) {
  // Its end is the run's last step; made in the background.
  std::optional<SuiteUtilityObject> utility;
  ScopedHandle cloudQuery;
  int exitCode = kStartupFailed;
  // Shared with the usage reporter's worker, which may outlive the run.
  const auto firstIdle = std::make_shared<FirstIdleGate>();
  LoadDisplayDriver();
  {
    StartupBackground background;
    StartupBackground afterFirstPaint;
    afterFirstPaint.Post([firstIdle] { firstIdle->Wait(); });
    // The UI host's libraries load while this thread connects to the
    // display and brings up the crash reporter.
    background.Post([&suiteFolder] { LoadUiHostLibrariesAhead(suiteFolder); });
    ConnectThreadToDisplay();
    InitCrashReporter(suiteFolder);
    SetAppLanguage(kDefaultAppLanguage);
    // Attaches the window manager to the thread before any window exists.
    ::DefWindowProcW(nullptr, 0, 0, 0);
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    AppModule& module = AppModule::Instance();
    module.Init(instance);
    // Both redirection functions are resolved on their first use (common/Wow64).
    UsageReporter& reporter = UsageReporter::Instance();
    if (!reporter.IsStarted()) {
      // Reports queue up until the library is loaded after the first paint.
      reporter.Start(suiteFolder + kUtilityLibraryFile, GetFileVersionText(nullptr),
                     [firstIdle, load = TrustedLibraryLoader()](const std::wstring& path) {
                       firstIdle->Wait();
                       return load(path);
                     });
    }

    const bool started = StartupInit(suiteFolder, background, afterFirstPaint);
    afterFirstPaint.Post([&utility, &suiteFolder] { utility.emplace(suiteFolder); });
    afterFirstPaint.Post([&cloudQuery, &suiteFolder] { cloudQuery = StartCloudAntiTrackQuery(suiteFolder); });
    // Their threads end with their last jobs instead of idling for the whole run.
    background.Close();
    afterFirstPaint.Close();
    if (started) exitCode = RunMainWindow(showCommand, CreateMainDlg(firstIdle), firstIdle.get());
    // A run that never painted lets the deferred work go now.
    firstIdle->Open();

    reporter.Stop(kUsageStopWaitMs);
    module.Term();
    ::CoUninitialize();
  }
  // A query still waiting on the network is abandoned, not killed.
  if (cloudQuery) ::WaitForSingleObject(cloudQuery.get(), kCloudQueryWaitMs);
  return exitCode;
}

}  // namespace

int RunProgram(HINSTANCE instance, const wchar_t* rawCommandLine, int showCommand) {
  ::CoInitialize(nullptr);
  const std::wstring suiteFolder = GetSuiteFolder();
  const std::function<void()> maintenance = MaintenanceRunFor(rawCommandLine);
  if (!maintenance) return RunInteractive(instance, showCommand, suiteFolder);
  InitCrashReporter(suiteFolder);
  const SuiteUtilityObject utility(suiteFolder);
  maintenance();
  ::CoUninitialize();
  return 0;
}

}  // namespace velamen
