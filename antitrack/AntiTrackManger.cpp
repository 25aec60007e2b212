/*
 * Finds the anti-tracking browsers and prepares their extensions. Table() builds the browser table
 * once from the user folders. QueryBrowser looks a bit up in it, finds the executable and folder,
 * and asks DecideExtensionStatus for the status. CollectBrowserStates runs QueryBrowser for each
 * of the eight bits the cloud allows, adds the switched-on flag from the config, and keeps the
 * Firefox gate in step with Firefox's status. InstallExtension stamps a popup time under the
 * browser's install key, registers a native messaging host where the browser uses one, and then
 * repairs the extension or opens the browser's store page.
 */
#include "antitrack/AntiTrackManger.h"

#include <utility>

#include "antitrack/BrowserLookup.h"
#include "antitrack/DeploymentSettings.h"
#include "antitrack/ExtensionStatusRule.h"
#include "antitrack/NativeMessagingHost.h"
#include "antitrack/StorePages.h"
#include "common/RegKey.h"
#include "suite/wardproxy/WardProxyContract.h"

namespace velamen {
namespace {

const wchar_t kChromeInstallKey[] = L"SOFTWARE\\QorTotalSecurity\\Chrome";
const wchar_t kOperaInstallKey[] = L"SOFTWARE\\QorTotalSecurity\\Opera";
const wchar_t kYandexInstallKey[] = L"SOFTWARE\\QorTotalSecurity\\Yandex";
const wchar_t kFirefoxInstallKey[] = L"SOFTWARE\\QorTotalSecurity\\Firefox";
const wchar_t kEdgeInstallKey[] = L"SOFTWARE\\QorTotalSecurity\\EdgeChrome";
const wchar_t kPopupTimeValue[] = L"PopupTime";

// A "PopupTime" of all ones means "never ask again".
constexpr ULONGLONG kPopupNever = ~0ULL;

}  // namespace

AntiTrackManger::AntiTrackManger(const AntiTrackConfig& config, AntiTrackMangerDeps deps)
    : config_(config), deps_(std::move(deps)) {}

BrowserTable& AntiTrackManger::Table() {
  // Because of call_once the build happens on the first call only, and IsYandexSupported is
  // consulted just that once.
  std::call_once(tableBuilt_, [this] { table_ = BuildBrowserTable(deps_.userFolders, IsYandexSupported()); });
  return table_;
}

void AntiTrackManger::CollectBrowserStates(BrowserStateMap* states) {
  const std::uint64_t state = config_.GetState();
  // The bits run from 1<<0 to 1<<7. An allowed bit that the table lacks still gets a default
  // entry, since QueryBrowser then leaves it untouched.
  for (int index = 0; index < 8; ++index) {
    const BrowserBit bit = BrowserBit{1} << index;
    if (!config_.IsCloudEnabled(bit)) continue;
    // Each entry is queried afresh: what a reused map held about a browser
    // (found, enabled) must not outlive the browser's removal.
    BrowserInfo& info = (*states)[bit] = BrowserInfo{};
    QueryBrowser(bit, &info);
    // `enabled` is set only for a found browser whose extension is ready; otherwise it keeps the
    // value of the fresh BrowserInfo.
    if (!info.folder.empty() && info.status == kExtensionReady) info.enabled = (state & bit) != 0;
    if (bit != kFirefox) continue;
    // Firefox is never ready while the gate is closed, and a Firefox that is
    // not ready closes the gate.
    const bool gateOpen = config_.IsFirefoxGateOpen();
    if (!info.folder.empty() && info.status == kExtensionReady && !gateOpen) {
      info.status = kExtensionUnknown;
      info.enabled = false;
    }
    if (info.status == kExtensionUnknown && gateOpen) config_.CloseFirefoxGate();
  }
}

void AntiTrackManger::QueryBrowser(BrowserBit bit, BrowserInfo* info) {
  BrowserTable& table = Table();
  const auto found = table.find(bit);
  if (found == table.end()) return;
  BrowserDef& row = found->second;
  // A row with no executable name skips the path search and leaves info's paths as they were.
  if (!row.executableName.empty()) FindBrowserPaths(row, deps_.programFiles, info);

  std::wstring storeEdge;
  // On OS major version 10 or later, when the path search found kEdge, a store-installed copy
  // replaces the found paths. The folder is everything before the last backslash, so C:\A\b.exe
  // gives C:\A.
  if (bit == kEdge && !info->folder.empty() && deps_.osMajorVersion > 9 &&
      GetMicrosoftEdgeInstallPath(deps_.trace, &storeEdge)) {
    const size_t slash = storeEdge.rfind(L'\\');
    if (slash != std::wstring::npos) {
      info->executablePath = storeEdge;
      info->folder = storeEdge.substr(0, slash);
      // The table is built only once, so marking the row kNone holds for every later query in this
      // process.
      row.kind = ExtensionKind::kNone;
    }
  }
  // An unsupported row has its paths cleared, so it is reported as not found.
  if (!row.supported) {
    info->executablePath.clear();
    info->folder.clear();
  }
  if (info->folder.empty()) return;
  info->found = true;
  // `found` is set just before the status decision; a browser without a folder keeps `found` false
  // and its default status.
  info->status = DecideExtensionStatus(row, *info, FirefoxAddonId(), deps_.trace);
}

void AntiTrackManger::MarkPopupTime(const wchar_t* key, std::time_t now) const {
  RegKey existing;
  ULONGLONG popupTime = 0;
  LONG status = existing.Open(HKEY_LOCAL_MACHINE, key, KEY_READ);
  // `status` carries the first failure: when the key cannot be opened, the read is skipped.
  if (status == ERROR_SUCCESS) status = existing.ReadQword(kPopupTimeValue, &popupTime);
  // A value of another type or an unreadable one is someone else's: keep it.
  const bool mark = status == ERROR_FILE_NOT_FOUND || (status == ERROR_SUCCESS && popupTime != kPopupNever);
  // So a missing key or value is stamped with `now`, an earlier stamp is overwritten, and all ones
  // is left in place.
  if (!mark) return;
  RegKey created;
  if (created.Create(HKEY_LOCAL_MACHINE, key, KEY_ALL_ACCESS) == ERROR_SUCCESS) {
    (void)created.WriteQword(kPopupTimeValue, static_cast<ULONGLONG>(now));
  }
}

void AntiTrackManger::RegisterHost(const wchar_t* hostsKey, const wchar_t* manifest) const {
  // With no suite folder the host is registered with an empty path rather than a bare manifest
  // name.
  const std::wstring path = deps_.suiteFolder.empty() ? std::wstring() : deps_.suiteFolder + L"\\" + manifest;
  RegisterNativeMessagingHost(hostsKey, path, deps_.trace);
}

bool AntiTrackManger::OpenOperaStore(bool yandex) const {
  std::wstring executable;
  if (yandex) {
    if (!YandexExecutable(&executable)) return false;
  } else {
    std::wstring folder;
    if (!OperaFolder(&folder)) return false;
    // A separator is added only when the folder lacks a trailing backslash: C:\X gives
    // C:\X\launcher.exe.
    executable = folder + (folder.ends_with(L'\\') ? L"" : L"\\") + L"launcher.exe";
  }
  // Returns false without trying when no launch callback is set.
  return deps_.launch && deps_.launch(executable, OperaStoreAddress(OperaAddonsHost(), deps_.languageCode));
}

bool AntiTrackManger::OpenFirefoxStore() const {
  std::wstring executable;
  if (!FirefoxExecutable(deps_.trace, &executable)) return false;
  TraceLine(deps_.trace, L"TS::Browser::OpenFirefoxBrowser", L"path(" + executable + L")");
  return deps_.launch && deps_.launch(executable, FirefoxStoreAddress(FirefoxAddonsHost(), deps_.languageCode));
}

bool AntiTrackManger::OpenEdgeStore() const {
  std::wstring executable;
  if (!AppPathsExecutable(L"msedge.exe", deps_.trace, &executable)) return false;
  TraceLine(deps_.trace, L"TS::Browser::OpenEdgeChromeBrowser", L"path(" + executable + L")");
  return deps_.launch && deps_.launch(executable, EdgeStoreAddress(EdgeAddonsHost()));
}

bool AntiTrackManger::InstallFirefox() const {
  // Protection in Firefox also needs the gate another suite component opens;
  // without it Firefox is switched off again.
  if (OpenFirefoxStore() && config_.IsFirefoxGateOpen()) return true;
  (void)config_.SetState(kFirefox, false);
  return false;
}

bool AntiTrackManger::InstallExtension(BrowserBit bit) {
  // Falls back to the system clock when no clock is given.
  const std::time_t now = deps_.clock ? deps_.clock() : std::time(nullptr);
  switch (bit) {
    case kChrome:
      MarkPopupTime(kChromeInstallKey, now);
      RegisterHost(wardproxy::kChromiumHostsKey, wardproxy::kChromiumManifestPath);
      return RepairChromePlugin(deps_.loadLibrary, deps_.suiteFolder);
    case kOpera:
      MarkPopupTime(kOperaInstallKey, now);
      RegisterHost(wardproxy::kChromiumHostsKey, wardproxy::kChromiumManifestPath);
      return OpenOperaStore(false);
    case kYandex:
      MarkPopupTime(kYandexInstallKey, now);
      RegisterHost(wardproxy::kChromiumHostsKey, wardproxy::kChromiumManifestPath);
      return OpenOperaStore(true);
    case kFirefox:
      MarkPopupTime(kFirefoxInstallKey, now);
      RegisterHost(wardproxy::kFirefoxHostsKey, wardproxy::kFirefoxManifestPath);
      return InstallFirefox();
    // The kEdge case registers no native messaging host before opening the store.
    case kEdge:
      MarkPopupTime(kEdgeInstallKey, now);
      return OpenEdgeStore();
    default:
      return false;
  }
}

}  // namespace velamen
