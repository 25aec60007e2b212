// The process-wide anti-tracking objects, each created on first use (the
// C++ guard makes that thread-safe) and wired to the real machine.

#include <windows.h>

#include <shlobj.h>

#include <ctime>

#include "antitrack/AntiTrackConfig.h"
#include "antitrack/AntiTrackLogRead.h"
#include "antitrack/AntiTrackManger.h"
#include "common/OsVersion.h"
#include "common/ShellFolder.h"
#include "common/SuiteFolder.h"
#include "suitelink/AppLanguage.h"
#include "suitelink/TrustedLoading.h"

namespace velamen {
namespace {

std::time_t SystemClock() { return std::time(nullptr); }

// Gathers the real machine's folders, OS version, suite folder, UI language and clock into the
// manager's dependencies. It is called once, from the manager's first Instance call.
AntiTrackMangerDeps MachineDeps() {
  AntiTrackMangerDeps deps;
  deps.userFolders = {SpecialFolderPath(CSIDL_LOCAL_APPDATA), SpecialFolderPath(CSIDL_APPDATA)};
  deps.programFiles = SpecialFolderPath(CSIDL_PROGRAM_FILES);
  deps.osMajorVersion = GetOsVersion().dwMajorVersion;
  deps.suiteFolder = GetSuiteFolder();
  deps.languageCode = AppLanguage();
  deps.clock = &SystemClock;
  deps.loadLibrary = [](const std::wstring& path) { return TrustedLoadLibrary(path); };
  // The suite folder is captured by value here, so the launcher keeps the folder as it was when
  // the dependencies were built.
  deps.launch = [suite = deps.suiteFolder](const std::wstring& program, const std::wstring& arguments) {
    return LaunchAsUser([](const std::wstring& path) { return TrustedLoadLibrary(path); }, suite, program,
                        arguments);
  };
  // Each trace line goes to the debugger output with a newline appended.
  deps.trace = [](const std::wstring& line) { ::OutputDebugStringW((line + L"\n").c_str()); };
  return deps;
}

}  // namespace

AntiTrackConfig& AntiTrackConfig::Instance() {
  static AntiTrackConfig config(GetOsVersion().dwMajorVersion);
  return config;
}

AntiTrackManger& AntiTrackManger::Instance() {
  // The config singleton is built first if needed. The manager keeps a reference to it, which
  // stays valid because the config finishes construction earlier and so is destroyed later.
  static AntiTrackManger manager(AntiTrackConfig::Instance(), MachineDeps());
  return manager;
}

AntiTrackLogRead& AntiTrackLogRead::Instance() {
  // The browser list is fetched at each LoadLog, so the manager is only created by the first load,
  // not by creating the reader.
  static AntiTrackLogRead reader(&SystemClock, [] {
    BrowserStateMap states;
    AntiTrackManger::Instance().CollectBrowserStates(&states);
    return states;
  });
  return reader;
}

}  // namespace velamen
