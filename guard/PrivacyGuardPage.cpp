/*
 * Builds the intrusion-protection page. On creation it finds the header elements and the row list
 * in the layout, builds one row per supported protection and lays out each row's icon, labels and
 * switch by hand. Layout commands come back through OnSiteEvent, which either refreshes everything
 * or hands a click to the row whose button sent it. The page is the rows' callback: it asks before
 * LAN protection is switched on and redraws the header after any switch. Every outside effect goes
 * through GuardPageEnvironment, so the page can run over another service, message box or reporter.
 */
#include "guard/PrivacyGuardPage.h"

#include "suitelink/UsageReporter.h"
#include "ui/SkinnedMessageBox.h"

namespace velamen {
namespace {

constexpr wchar_t kShownReport[] = L"tab_invades";

constexpr wchar_t kTitleOn[] = L"IDS_PRIVACY_PROTECT_TITEL_OPEN";
constexpr wchar_t kTitleOff[] = L"IDS_PROTECT_TITEL_OPEN_NOT";
constexpr wchar_t kIconOn[] = L"IDI_ICON_OK";
constexpr wchar_t kIconOff[] = L"IDI_ICON_ERROR";

constexpr wchar_t kQuestionCaption[] = L"QorVelamen";
constexpr wchar_t kLanQuestion[] = L"本功能建议局域网用户使用。您是否确认开启？";
// The first switch-on installs the LAN driver, which takes a while.
constexpr wchar_t kLanDriverNote[] = L"\n提示：首次开启局域网防护需要约三十秒。";
constexpr UINT kTwoButtons = MB_OKCANCEL;
constexpr int kFirstButton = 1;

// A row, in units: icon 32 and texts at the left, the switch at the right.
constexpr LONG kRowGroup = 0;
constexpr LONG kRowHeight = 72;
constexpr LONG kRowPadding = 24;
constexpr LONG kIconSize = 32;
constexpr LONG kTextLeft = kRowPadding + kIconSize + 16;
constexpr LONG kNameTop = 15;
constexpr LONG kNameHeight = 22;
constexpr LONG kDescriptionTop = 38;
constexpr LONG kDescriptionHeight = 20;
constexpr LONG kSwitchWidth = 44;
constexpr LONG kSwitchHeight = 24;
constexpr wchar_t kNameStyle[] = L"privacy_item_name14";
constexpr wchar_t kDescriptionStyle[] = L"privacy_item_desc12";

ComPtr<ISkinElement> FindIn(ISkinElement* parent, LONG id) {
  ComPtr<ISkinElement> found;
  if (parent != nullptr) parent->FindById(id, found.Put());
  return found;
}

ComPtr<ISkinElement> AddChild(ISkinElement* parent, const wchar_t* kind, LONG id, const RECT& rect, DWORD anchors) {
  ComPtr<ISkinElement> child;
  if (FAILED(parent->CreateChild(kind, id, child.Put()))) return child;
  child->SetRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, anchors);
  return child;
}

}  // namespace

GuardPageEnvironment ProgramGuardPageEnvironment() {
  return {
      &ProtectionStateService::Instance(),
      &ShowSkinnedMessageBox,
      [](const std::wstring& value) { QueueUsageReport(value); },
  };
}

CPrivacyGuardPage::CPrivacyGuardPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder)
    : CPrivacyGuardPage(uiRoot, tabIcon, std::move(layoutFolder), ProgramGuardPageEnvironment()) {}

CPrivacyGuardPage::CPrivacyGuardPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder,
                                     GuardPageEnvironment environment)
    : CLayoutPage(uiRoot, tabIcon, std::move(layoutFolder)), environment_(std::move(environment)) {}

int CPrivacyGuardPage::OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void* reserved) {
  // When the base layout fails, 0 is returned before any row is built, so items_ stays empty and
  // clicks find no row.
  if (CLayoutPage::OnCreatePage(uiRoot, content, reserved) == 0) return 0;
  titleText_ = FindIn(content, kGuardTitleTextId);
  titleIcon_ = FindIn(content, kGuardTitleIconId);
  // Every command of the page, the switches' included, names its source.
  Listen(content, this);
  ComPtr<IScrollList> list;
  RECT listRect{};
  // Without the list element the rows are still built and their states still read, but none is
  // laid out; listRect then stays all zero.
  if (ComPtr<ISkinElement> element = FindIn(content, kGuardRowListId)) {
    element->QueryInterface(IID_IScrollList, list.PutVoid());
    element->GetRect(&listRect);
  }
  items_ = BuildGuardStateItems(*environment_.service, this);
  for (const auto& item : items_) {
    if (list) AddRow(list.Get(), listRect.right - listRect.left, *item);
  }
  RefreshTitle();
  return 1;
}

void CPrivacyGuardPage::AddRow(IScrollList* list, LONG width, CGuardStateItem& item) {
  ComPtr<ISkinElement> row;
  if (FAILED(list->AddRow(kRowGroup, kRowHeight, row.Put()))) return;
  // Example: a list 400 units wide gives switchLeft = 400 - 24 - 44 = 332 and textRight = 316, so
  // the labels span 72 to 316 and widen with the row through their right anchor.
  const LONG switchLeft = width - kRowPadding - kSwitchWidth;
  const DWORD leftTop = kAnchorLeft | kAnchorTop;

  // Centred vertically: the icon sits at (72 - 32) / 2 = 20 and the switch at (72 - 24) / 2 = 24.
  const LONG iconTop = (kRowHeight - kIconSize) / 2;
  if (auto icon = AddChild(row.Get(), L"image", 0, {kRowPadding, iconTop, kRowPadding + kIconSize, iconTop + kIconSize},
                           leftTop)) {
    icon->SetImage(item.row().iconKey);
  }
  const LONG textRight = switchLeft - 16;
  const DWORD stretch = leftTop | kAnchorRight;
  if (auto name = AddChild(row.Get(), L"label", 0, {kTextLeft, kNameTop, textRight, kNameTop + kNameHeight}, stretch)) {
    name->SetTextStyle(kNameStyle);
    name->SetText(item.row().nameKey);
  }
  if (auto description = AddChild(row.Get(), L"label", 0,
                                  {kTextLeft, kDescriptionTop, textRight, kDescriptionTop + kDescriptionHeight},
                                  stretch)) {
    description->SetTextStyle(kDescriptionStyle);
    description->SetText(item.row().descriptionKey);
  }
  const LONG switchTop = (kRowHeight - kSwitchHeight) / 2;
  // The button's id is the switch command, so its WM_COMMAND carries kGuardSwitchCommand;
  // OnSiteEvent tells the rows apart by the source element.
  auto button = AddChild(row.Get(), L"button", static_cast<LONG>(kGuardSwitchCommand),
                         {switchLeft, switchTop, switchLeft + kSwitchWidth, switchTop + kSwitchHeight},
                         kAnchorRight | kAnchorTop);
  // Without a button no switch is bound, so IsSwitchButton is false for every element and
  // RefreshSwitch does nothing.
  if (!button) return;
  // The switch images are strips of normal, hover, pressed and disabled.
  button->SetAttribute(L"frames", L"4");
  // Binding must come first: RefreshSwitch sets the image only on a bound button.
  item.BindSwitchButton(button.Get());
  item.RefreshSwitch();
}

void CPrivacyGuardPage::OnShow() {
  if (environment_.report) environment_.report(kShownReport);
}

void CPrivacyGuardPage::Refresh() {
  if (!IsCreated()) return;
  // This runs before the reads, so a firewall library installed since the first attempt is picked
  // up.
  environment_.service->EnsureFireWallState();
  RefreshTitle();
  for (const auto& item : items_) item->RefreshSwitch();
}

LONG __stdcall CPrivacyGuardPage::OnSiteEvent(UINT message, WPARAM wParam, LPARAM, ISkinElement* source) {
  // Only notification code 0 is handled; every message, handled or not, returns 0.
  if (message != WM_COMMAND || HIWORD(wParam) != 0) return 0;
  if (LOWORD(wParam) == kGuardRefreshCommand) {
    Refresh();
  } else if (LOWORD(wParam) == kGuardSwitchCommand) {
    // Each row binds its own button, so at most one row matches the source.
    for (const auto& item : items_) {
      if (item->IsSwitchButton(source)) {
        item->OnSwitchClicked();
        break;
      }
    }
  }
  return 0;
}

bool CPrivacyGuardPage::BeforeSwitch(int kind, bool on) {
  // `on` is the state before the click, so only a LAN switch that is about to turn protection on
  // asks; every other switch goes through.
  if (kind != kLanProtection || on) return true;
  std::wstring question = kLanQuestion;
  if (!environment_.service->IsLanDriverInstalled()) question += kLanDriverNote;
  // The switch is declined when there is no ask function, when the box cannot be shown (-1), or
  // when the second button is chosen; only answer 1 lets it proceed.
  return environment_.ask && environment_.ask(OwnerWindow(), question.c_str(), kQuestionCaption, kTwoButtons) ==
                                 kFirstButton;
}

void CPrivacyGuardPage::AfterSwitch(int, bool) { RefreshTitle(); }

void CPrivacyGuardPage::RefreshTitle() {
  // The header follows network protection only; camera and LAN states never change it.
  const bool on = environment_.service->RawState(kNetworkProtection) == kProtectionOn;
  if (titleText_) titleText_->SetText(on ? kTitleOn : kTitleOff);
  if (titleIcon_) titleIcon_->SetImage(on ? kIconOn : kIconOff);
}

HWND CPrivacyGuardPage::OwnerWindow() {
  const ComPtr<ISkinElement> content = ComPtr<ISkinElement>::Attach(GetContentElement());
  // Without a content element the box gets a null owner.
  return content ? content->GetHostWindow() : nullptr;
}

}  // namespace velamen
