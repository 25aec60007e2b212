/*
 * Turns discovery's per-browser states into display rows by pairing each browser bit with a name
 * and icon key from a fixed table. It also gives a row's status text and switch image, and applies
 * a switch click according to the extension status.
 */
#include "antitrack/BrowserRows.h"

namespace velamen {
namespace {

struct BrowserFace {
  BrowserBit bit;
  const wchar_t* name;
  const wchar_t* iconKey;
};

constexpr BrowserFace kFaces[] = {
    {kChrome, L"Chrome", L"IDR_ICON_BROWSR_CHROME"},
    {kOpera, L"Opera", L"IDR_ICON_BROWSR_OPERA"},
    {kFirefox, L"FireFox", L"IDR_ICON_BROWSR_FIREFOX"},
    {kEdge, L"Edge", L"IDR_ICON_BROWSR_EDGE"},
    {kInternetExplorer, L"IE", L"IDR_ICON_BROWSR_IE"},
    {kBrisvane, L"Brisvane浏览器", L"IDR_ICON_BROWSR_BRISVANE"},
    {kCorvalis, L"Corvalis浏览器", L"IDR_ICON_BROWSR_CORVALIS"},
};

const BrowserFace* FaceOf(BrowserBit bit) {
  for (const BrowserFace& face : kFaces) {
    if (face.bit == bit) return &face;
  }
  return nullptr;
}

}  // namespace

// A bit with no entry in kFaces, such as Yandex, produces no row. Rows follow the map's iteration
// order.
std::vector<BrowserRow> BuildBrowserRows(const BrowserStateMap& states) {
  std::vector<BrowserRow> rows;
  for (const auto& [bit, info] : states) {
    const BrowserFace* face = FaceOf(bit);
    if (face == nullptr) continue;
    rows.push_back({bit, info.found, info.status, info.enabled, face->name, face->iconKey});
  }
  return rows;
}

const wchar_t* BrowserStatusText(const BrowserRow& row) {
  if (!row.found) return kBrowserNotInstalledText;
  return row.enabled ? kBrowserProtectedText : kBrowserUnprotectedText;
}

const wchar_t* BrowserSwitchImage(const BrowserRow& row) {
  return row.found && row.enabled ? L"IDI_BTN_ON" : L"IDI_BTN_OFF";
}

// For a missing or outdated extension, the setState result after a successful install is ignored.
// An unsupported status only calls warnTooOld, and a null action is simply skipped.
void SwitchBrowserRow(BrowserRow& row, const BrowserSwitchActions& actions) {
  switch (row.status) {
    case kExtensionUnsupported:
      if (actions.warnTooOld) actions.warnTooOld();
      return;
    case kExtensionReady: {
      const bool enable = !row.enabled;
      if (actions.setState && actions.setState(row.bit, enable)) row.enabled = enable;
      return;
    }
    case kExtensionUnknown:
    case kExtensionOutdated:
      if (actions.installExtension && actions.installExtension(row.bit)) {
        row.status = kExtensionReady;
        if (actions.setState) actions.setState(row.bit, true);
      }
      return;
  }
}

}  // namespace velamen
