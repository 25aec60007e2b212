/*
 * Each entry point loads its suite library through the caller's loader, looks up one export, calls
 * it and lets the ScopedModule free the library on return. Every failure along the way, whether a
 * missing loader, an empty folder, a missing file or a missing export, returns false without
 * calling anything.
 */
#include "antitrack/SuiteEntries.h"

#include <windows.h>

#include "antitrack/BrowserLookup.h"
#include "suite/dureviv/DurevivContract.h"
#include "suitelink/SuitePaths.h"
#include "suite/wardproxy/WardProxyContract.h"

namespace velamen {
namespace {

// The utility library's command-line limit, terminator included.
constexpr size_t kMaxCommandLine = 1024;

template <typename Fn>
Fn Entry(const ScopedModule& module, const char* name) {
  // A null module returns null without calling GetProcAddress; the cast goes through void* to turn
  // the FARPROC into the typed entry.
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module.get(), name))) : nullptr;
}

}  // namespace

bool LaunchAsUser(const LibraryLoader& load, const std::wstring& suiteFolder, const std::wstring& executable,
                  const std::wstring& arguments) {
  if (!load || suiteFolder.empty()) return false;
  const ScopedModule library = load(suiteFolder + kUtilityLibraryFile);
  const auto launch = Entry<dureviv::LaunchProcessAsUserFn>(library, dureviv::kLaunchProcessAsUserExport);
  if (launch == nullptr) return false;
  // The executable is quoted so that a path containing spaces stays the first token; the
  // application-name argument is null, so only this text names the program.
  std::wstring commandLine = L"\"" + executable + L"\" " + arguments;
  // A cut command line would start the browser on another address.
  if (commandLine.size() >= kMaxCommandLine) return false;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  // The command line is handed over as a writable buffer through data().
  if (!launch(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
    return false;
  }
  // The handles are wrapped only so that they are closed on return; the started process is not
  // waited for.
  const ScopedHandle process(started.hProcess);
  const ScopedHandle thread(started.hThread);
  return true;
}

bool RepairChromePlugin(const LibraryLoader& load, const std::wstring& suiteFolder) {
  if (!load || suiteFolder.empty()) return false;
  const std::wstring path = suiteFolder + L"\\" + wardproxy::kLibraryPath;
  // The path is checked before anything is loaded, so a missing library never reaches the loader.
  if (!PathExists(path)) return false;
  const ScopedModule library = load(path);
  const auto repair = Entry<wardproxy::RepairChromePluginFn>(library, wardproxy::kRepairChromePluginExport);
  // Any non-negative return counts as a successful repair.
  return repair != nullptr && repair(wardproxy::kRepairChromiumHost) >= 0;
}

}  // namespace velamen
