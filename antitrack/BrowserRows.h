#pragma once
// The protection-state page's rows, one per browser discovery reports that
// has a display name here (Yandex has none), and what a click on a row's
// switch does for each extension status.

#include <functional>
#include <vector>

#include "antitrack/BrowserTypes.h"

namespace velamen {

inline constexpr wchar_t kBrowserNotInstalledText[] = L"该浏览器未安装";
inline constexpr wchar_t kBrowserProtectedText[] = L"该浏览器已启用防护";
inline constexpr wchar_t kBrowserUnprotectedText[] = L"该浏览器未启用防护";

struct BrowserRow {
  BrowserBit bit = 0;
  bool found = false;
  ExtensionStatus status = kExtensionUnknown;
  bool enabled = false;
  const wchar_t* name = L"";
  const wchar_t* iconKey = L"";
};

// Ascending by bit, as discovery orders them.
std::vector<BrowserRow> BuildBrowserRows(const BrowserStateMap& states);

const wchar_t* BrowserStatusText(const BrowserRow& row);
// "IDI_BTN_ON" only for a found browser that is protected.
const wchar_t* BrowserSwitchImage(const BrowserRow& row);

// What a switch click may do outside the row.
struct BrowserSwitchActions {
  // The browser is too old to protect: tell the user.
  std::function<void()> warnTooOld;
  // AntiTrackConfig::SetState for one browser; true when written.
  std::function<bool(BrowserBit, bool)> setState;
  // AntiTrackManger::InstallExtension.
  std::function<bool(BrowserBit)> installExtension;
};

// A click on the row's switch. A browser whose extension is ready toggles
// when the store takes the change; one whose extension is missing or old
// gets it installed and switched on, the row keeping its enabled flag until
// the page is read again (the extension is not in the browser yet).
void SwitchBrowserRow(BrowserRow& row, const BrowserSwitchActions& actions);

}  // namespace velamen
