#pragma once
// Knows the eight browsers anti-tracking works with: finds out for each one
// the cloud allows whether it is installed, where, and whether its extension
// is ready; and, when the user switches a browser on, prepares what its
// extension needs and opens the browser on the extension's store page.
//
// Threads: the UI thread. The browser table is built once, on first use,
// under a one-time guard; only the Edge row's kind changes afterwards (a
// store-installed Edge needs no extension).

#include <windows.h>

#include <ctime>
#include <functional>
#include <mutex>
#include <string>

#include "antitrack/AntiTrackConfig.h"
#include "antitrack/BrowserTable.h"
#include "antitrack/BrowserTypes.h"
#include "antitrack/SuiteEntries.h"
#include "antitrack/TraceSink.h"
#include "suitelink/AppLanguage.h"

namespace velamen {

// What the manager needs from the machine, so that it can be pointed at
// scratch folders and fakes.
struct AntiTrackMangerDeps {
  UserDataFolders userFolders;
  std::wstring programFiles;  // without a trailing backslash
  DWORD osMajorVersion = 0;
  // Where the suite's manifests and libraries lie; empty when unknown.
  std::wstring suiteFolder;
  // The program's UI language, which picks the store pages' language.
  std::wstring languageCode = kDefaultAppLanguage;
  std::function<std::time_t()> clock;
  // Starts a browser (executable, arguments) as the interactive user.
  std::function<bool(const std::wstring&, const std::wstring&)> launch;
  // Loads the suite's extension library for the Chromium repair.
  LibraryLoader loadLibrary;
  TraceSink trace;
};

class AntiTrackManger {
 public:
  // The process's manager on the real machine.
  static AntiTrackManger& Instance();

  // `config` must outlive the manager.
  AntiTrackManger(const AntiTrackConfig& config, AntiTrackMangerDeps deps);

  // One entry per browser the cloud allows, ascending by bit, each queried
  // afresh; `enabled` says whether protection is on for a ready browser.
  // Resets the Firefox gate when Firefox is not ready.
  void CollectBrowserStates(BrowserStateMap* states);

  // Finds the browser and decides its extension status. A bit that names no
  // browser leaves `info` untouched.
  void QueryBrowser(BrowserBit bit, BrowserInfo* info);

  // Prepares the browser's extension (Chrome, Opera, Yandex, Firefox, Edge);
  // true when the browser is, or is about to be, protected. Any other bit:
  // false, nothing written.
  bool InstallExtension(BrowserBit bit);

 private:
  BrowserTable& Table();
  void MarkPopupTime(const wchar_t* key, std::time_t now) const;
  void RegisterHost(const wchar_t* hostsKey, const wchar_t* manifest) const;
  bool OpenOperaStore(bool yandex) const;
  bool OpenFirefoxStore() const;
  bool OpenEdgeStore() const;
  bool InstallFirefox() const;

  const AntiTrackConfig& config_;
  AntiTrackMangerDeps deps_;
  std::once_flag tableBuilt_;
  BrowserTable table_;
};

}  // namespace velamen
