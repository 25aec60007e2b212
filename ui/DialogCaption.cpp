/*
 * Builds the suite caption bar into a dialog's skin host from the theme's caption layout, then
 * sets its buttons and title. ApplyDialogCaption picks one of two layouts by the caption
 * capability, builds it into a new container, attaches that to the host and widens it to the host.
 * CaptionButtonValue decides which buttons are shown, and CaptionTitle picks the text. caption_ is
 * set only when every step succeeds.
 */
#include "ui/DialogCaption.h"

#include "suitelink/ComponentVersion.h"
#include "suitelink/ProductDisplayName.h"
#include "ui/SkinCapabilities.h"
#include "ui/SkinPaths.h"
#include "suitelink/TrustedLoading.h"
#include "ui/UiRoot.h"

namespace velamen {
namespace {

constexpr LONG kDefaultCaptionHeight = 40;
// The width the caption layouts are drawn for; anchors carry them to the
// dialog's width once attached.
constexpr LONG kCaptionDesignWidth = 400;
constexpr LONG kCaptionButtonIds[] = {0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6F};

}  // namespace

std::wstring CaptionTitle(bool captionCapability, const std::wstring& productName, const std::wstring& standardTitle) {
  // Example: when capable, a product name other than the two standard names is shown; when not
  // capable, or with a standard name, standardTitle is shown.
  if (!captionCapability || productName == kSuiteDisplayName || productName == kManagedDefaultProductName) {
    return standardTitle;
  }
  return productName;
}

int CaptionButtonValue(LONG id) {
  if (id == 0x66 || id == 0x67) return 0;
  if ((id >= 0x68 && id <= 0x6D) || id == 0x6F) return 1;
  return -1;
}

bool CSiteUICaption::ApplyDialogCaption(HWND dialog, ISkinElement* host, DWORD flag, const std::wstring& standardTitle) {
  const ComPtr<ISkinRoot> uiRoot = ProcessUiRoot();
  const std::wstring themeRoot = ThemeRoot();
  // No declared version in the theme's theme.xml means the theme has no caption, and the dialog
  // keeps its own.
  if (dialog == nullptr || host == nullptr || !uiRoot || DeclaredThemeVersion(themeRoot + L"\\theme.xml").empty()) {
    return false;
  }
  // The managed edition's caption carries the organisation's colour.
  const bool capable = HasCaptionCapability();
  const std::wstring layoutPath =
      themeRoot + (capable ? L"\\Common\\Xml\\ColorbkCaption.xml" : L"\\Common\\Xml\\WhitebkCaption.xml");
  ComPtr<ILayoutDocument> layout;
  ComPtr<ISkinElement> caption;
  if (FAILED(uiRoot->CreateObject(CLSID_LayoutDocument, IID_ILayoutDocument, layout.PutVoid())) || !layout ||
      FAILED(layout->LoadFile(layoutPath.c_str())) ||
      FAILED(uiRoot->CreateElement(L"container", 0, caption.Put())) || !caption) {
    return false;
  }
  const LONG height = uiRoot->GetValue(L"caption_height", kDefaultCaptionHeight);
  // The caption is sized first at the design width so the layout builds as drawn; once attached,
  // it is stretched to the host's width.
  caption->SetRect(0, 0, kCaptionDesignWidth, height, kAnchorLeft | kAnchorTop | kAnchorRight);
  if (FAILED(layout->BuildInto(caption.Get())) || FAILED(host->AppendChild(caption.Get()))) return false;
  RECT hostUnits{};
  host->GetRect(&hostUnits);
  caption->SetRect(0, 0, hostUnits.right - hostUnits.left, height, kAnchorLeft | kAnchorTop | kAnchorRight);
  for (const LONG id : kCaptionButtonIds) {
    ComPtr<ISkinElement> button;
    if (FAILED(caption->FindById(id, button.Put())) || !button) continue;
    const bool shown = CaptionButtonValue(id) == 1;
    // ModifyStyle adds the first set and removes the second: 0x68 with flag 0 gains visible and
    // disabled, while 0x66 with flag 1 loses both.
    button->ModifyStyle((shown ? kSkinStyleVisible : 0) | (flag == 0 ? kSkinStyleDisabled : 0),
                        (shown ? 0 : kSkinStyleVisible) | (flag == 0 ? 0 : kSkinStyleDisabled));
  }
  ComPtr<ISkinElement> title;
  if (SUCCEEDED(caption->FindById(kCaptionTitleId, title.Put())) && title) {
    const std::wstring productName = capable ? GetProductDisplayName(kSuiteDisplayName) : std::wstring();
    title->SetText(CaptionTitle(capable, productName, standardTitle).c_str());
  }
  caption_ = std::move(caption);
  return true;
}

}  // namespace velamen
