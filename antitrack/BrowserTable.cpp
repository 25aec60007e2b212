/*
 * Builds the map from browser bit to BrowserDef, deriving each extension folder from the user's
 * local or roaming application-data folder. It also decides from the registry whether the
 * installed Yandex is recent enough to support.
 */
#include "antitrack/BrowserTable.h"

#include <windows.h>

#include <cwchar>

#include "common/RegKey.h"

namespace velamen {
namespace {

const wchar_t kYandexKey[] = L"SOFTWARE\\Yandex\\YandexBrowser";
constexpr long kFirstSupportedYandex = 38;

// The extension's identifiers in the browsers' stores.
const wchar_t kStoreExtensionId[] = L"edeekjjcackehagmnegghmppimeijibd";
const wchar_t kOperaExtensionId[] = L"dfdahldammcfcpfakpkmecbihkcejcmj";
const wchar_t kEdgeExtensionId[] = L"eemdpbofkebfebmefgiklailnemobbkf";
const wchar_t kExtensionVersion[] = L"2.1.39";

// True only when the key opens and its pv string is read; parsing is left to the caller.
bool ReadYandexVersion(HKEY root, std::wstring* version) {
  RegKey key;
  return key.Open(root, kYandexKey, KEY_READ) == ERROR_SUCCESS && key.ReadString(L"pv", version) == ERROR_SUCCESS;
}

}  // namespace

// The machine's key is read only when the user's key or value is missing. wcstol reads only
// leading digits, so pv 38.0.2125 gives 38 and is supported, 37.1 gives 37 and is not, and text
// without leading digits gives 0.
bool IsYandexSupported() {
  std::wstring version;
  if (!ReadYandexVersion(HKEY_CURRENT_USER, &version) && !ReadYandexVersion(HKEY_LOCAL_MACHINE, &version)) {
    return false;
  }
  return std::wcstol(version.c_str(), nullptr, 10) >= kFirstSupportedYandex;
}

BrowserTable BuildBrowserTable(const UserDataFolders& folders, bool yandexSupported) {
  const std::wstring& local = folders.localAppData;
  const std::wstring& roaming = folders.roamingAppData;
  // The Opera folders' doubled backslash is how the suite has always written
  // them; the file system reads it as one.
  const std::wstring opera = roaming + L"\\Opera Software\\Opera Stable\\\\Extensions\\";
  const std::wstring yandex = local + L"\\Yandex\\YandexBrowser\\User Data\\Default\\Extensions\\";
  const std::wstring edge = local + L"\\Microsoft\\Edge\\User Data\\Default\\Extensions\\";
  // Opera, Yandex and Edge carry a second folder, built from another identifier under the same
  // Extensions folder. Firefox's entry is its profiles folder rather than one extension's folder,
  // and kNone rows carry no folders. Only Yandex takes its supported flag from the caller.
  const BrowserDef rows[] = {
      {kChrome, ExtensionKind::kExtensionFolder, L"chrome.exe", L"", kExtensionVersion,
       local + L"\\Google\\Chrome\\User Data\\Default\\Extensions\\" + kStoreExtensionId, L"", true},
      {kOpera, ExtensionKind::kExtensionFolder, L"opera.exe", L"", kExtensionVersion, opera + kOperaExtensionId,
       opera + kStoreExtensionId, true},
      {kYandex, ExtensionKind::kExtensionFolder, L"browser.exe", L"YandexBrowser.exe", kExtensionVersion,
       yandex + kOperaExtensionId, yandex + kStoreExtensionId, yandexSupported},
      {kFirefox, ExtensionKind::kAddonPackage, L"firefox.exe", L"", L"5.0.0.1017",
       roaming + L"\\Mozilla\\Firefox\\Profiles\\", L"", true},
      {kEdge, ExtensionKind::kExtensionFolder, L"msedge.exe", L"", kExtensionVersion, edge + kEdgeExtensionId,
       edge + kStoreExtensionId, true},
      {kInternetExplorer, ExtensionKind::kNone, L"IEXPLORE.exe", L"", L"8.0.0", L"", L"", true},
      {kBrisvane, ExtensionKind::kNone, L"brisvane.exe", L"brisvane6", L"0.0.0", L"", L"", true},
      {kCorvalis, ExtensionKind::kNone, L"corvalis.exe", L"Corvalis", L"0.0.0", L"", L"", true},
  };
  BrowserTable table;
  // emplace keeps the first row inserted for a bit, so each key maps to its definition above.
  for (const BrowserDef& row : rows) table.emplace(row.bit, row);
  return table;
}

}  // namespace velamen
