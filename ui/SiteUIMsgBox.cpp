/*
 * Draws the general message box from a UI host layout and turns its clicks into a result. OnStart
 * builds the new or old layout and listens on its root. It then fills the caption, icon, buttons,
 * texts and the style's extras before showing the content. OnSiteEvent routes clicks: buttons ask
 * the callback first, options keep a single check, and links go to the callback. Finish hides the
 * content, drops the connections and ends the modal loop.
 */
#include "ui/SiteUIMsgBox.h"

#include "ui/SkinCapabilities.h"
#include "ui/SkinPaths.h"

namespace velamen {
namespace {

// Sizes in the layout's units; ShowOptions converts to pixels only when it has to grow the window.
constexpr LONG kButtonWidth = 80;
constexpr LONG kButtonHeight = 30;
constexpr LONG kButtonGap = 10;
constexpr LONG kMargin = 20;
constexpr LONG kOptionHeight = 26;

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

void SetShown(ISkinElement* element, bool shown) {
  element->ModifyStyle(shown ? kSkinStyleVisible : 0, shown ? 0 : kSkinStyleVisible);
}

}  // namespace

CSiteUIMsgBox::CSiteUIMsgBox(std::wstring caption, std::wstring text, UINT type)
    : caption_(std::move(caption)), text_(std::move(text)), type_(type) {}

bool CSiteUIMsgBox::OnStart() {
  const wchar_t* layout = IsNewSkinAvailable() ? kSiteUIMsgBoxNewLayout : kSiteUIMsgBoxLayout;
  if (!BuildFromFile(hwnd(), ThemeRoot() + layout) || !Listen(SiteRoot(), this)) return false;
  SetElementText(kCaptionTitleId, caption_);
  // When the suite caption takes over the title bar, the layout's own caption is hidden.
  if (ApplyDialogCaption(hwnd(), SiteRoot(), 1, caption_)) ShowElement(kMsgBoxOwnCaptionId, false);
  if (const ComPtr<ISkinElement> icon = FindElement(kMsgBoxIconId)) icon->SetImage(msgbox::IconKeyFor(type_));
  ShowButtons();
  ShowTexts();
  ShowStyleParts();
  ShowElement(kMsgBoxContentId, true);
  return true;
}

void CSiteUIMsgBox::ShowButtons() {
  for (LONG id = msgbox::kFirstButtonId; id <= msgbox::kLastButtonId; ++id) ShowElement(id, false);
  const std::span<const msgbox::Button> buttons = msgbox::ButtonsFor(type_);
  const size_t defaultButton = msgbox::DefaultButtonIndex(type_);
  // Right-aligned along the bottom of the content, default first or not as the type says.
  RECT area{};
  if (const ComPtr<ISkinElement> content = FindElement(kMsgBoxContentId)) content->GetRect(&area);
  const LONG count = static_cast<LONG>(buttons.size());
  // With three buttons in a content 400 wide: 400 - 20 - 240 - 20 = 120, so the buttons start at
  // 120, 210 and 300, and the last one ends 20 from the right edge.
  LONG x = Width(area) - kMargin - count * kButtonWidth - (count - 1) * kButtonGap;
  const LONG y = Height(area) - kMargin - kButtonHeight;
  for (size_t i = 0; i < buttons.size(); ++i, x += kButtonWidth + kButtonGap) {
    const ComPtr<ISkinElement> button = FindElement(buttons[i].id);
    // A button missing from the layout still takes its slot, because x advances in the loop
    // header, so a gap is left.
    if (!button) continue;
    button->SetText(buttons[i].text);
    button->SetTextStyle(L"default_white_11_button");
    button->SetImage(MsgBoxButtonImage(i == defaultButton, circular_));
    button->SetRect(x, y, kButtonWidth, kButtonHeight, kAnchorRight | kAnchorBottom);
    SetShown(button.Get(), true);
  }
}

void CSiteUIMsgBox::ShowTexts() {
  // npos when there is no newline; substr then takes the whole text as the message.
  const size_t lineEnd = text_.find(L'\n');
  SetElementText(kMsgBoxTextId, MsgBoxMainText(text_.substr(0, lineEnd)));
  // A trailing newline with nothing after it is no detail: for "Saved" plus a newline, lineEnd 5 +
  // 1 is not below size 6, so the detail is hidden.
  const bool hasDetail = lineEnd != std::wstring::npos && lineEnd + 1 < text_.size();
  if (const ComPtr<ISkinElement> detail = FindElement(kMsgBoxDetailId)) {
    detail->SetTextStyle(L"default_white_11_text_666666");
    detail->SetText(hasDetail ? MsgBoxSecondaryText(text_.substr(lineEnd + 1), true).c_str() : L"");
    SetShown(detail.Get(), hasDetail);
  }
}

void CSiteUIMsgBox::ShowStyleParts() {
  ShowElement(kMsgBoxLink, false);
  ShowElement(kMsgBoxFooterLink, false);
  ShowElement(kMsgBoxOptionGroupId, false);
  switch (style_) {
    case MsgBoxStyle::kLink: ShowLink(kMsgBoxLink); break;
    case MsgBoxStyle::kFooterLink: ShowLink(kMsgBoxFooterLink); break;
    case MsgBoxStyle::kOptions: ShowOptions(); break;
    case MsgBoxStyle::kPlain: break;
  }
}

// The link's text is the string its "msgid" names; its "link" stays on the
// element for the callback to open.
void CSiteUIMsgBox::ShowLink(LONG id) {
  const ComPtr<ISkinElement> link = FindElement(id);
  if (!link) return;
  wchar_t messageId[128] = {};
  // An absent or empty msgid leaves the layout's own text.
  if (link->GetAttribute(L"msgid", messageId, ARRAYSIZE(messageId)) > 0) link->SetText(messageId);
  SetShown(link.Get(), true);
}

void CSiteUIMsgBox::ShowOptions() {
  const ComPtr<ISkinElement> group = FindElement(kMsgBoxOptionGroupId);
  const size_t limit = static_cast<size_t>(kMsgBoxLastOption - kMsgBoxFirstOption + 1);
  if (!group || options_.empty()) return;
  group->RemoveAllChildren();
  RECT groupRect{};
  group->GetRect(&groupRect);
  LONG y = 0;
  // y advances even for an option that failed to be created, so it ends as the height of every
  // slot tried.
  for (size_t i = 0; i < options_.size() && i < limit; ++i, y += kOptionHeight) {
    const LONG id = kMsgBoxFirstOption + static_cast<LONG>(i);
    ComPtr<ISkinElement> option;
    if (FAILED(group->CreateChild(L"checkbox", id, option.Put())) || !option) continue;
    option->SetRect(0, y, Width(groupRect), kOptionHeight, kAnchorLeft | kAnchorTop | kAnchorRight);
    option->SetTextStyle(L"checkbox_999999_9");
    option->SetImage(L"IDR_CHECKBOX_BUTTON");
    option->SetText(MsgBoxSecondaryText(options_[i], false).c_str());
    option->SetCheck(id == selectedOption_ ? kChecked : kUnchecked);
  }
  // The box grows by what the options need beyond the room the layout gives.
  const LONG extra = y - Height(groupRect);
  // Four options need 104 units. A group 60 high gives extra 44, which MulDiv scales by the root's
  // pixel-to-unit ratio (44 * 150 / 100 = 66 pixels). The group is then stretched to 104.
  if (extra > 0) {
    RECT units{}, pixels{}, window{};
    SiteRoot()->GetRect(&units);
    SiteRoot()->GetClientRect(&pixels);
    ::GetWindowRect(hwnd(), &window);
    // Without a unit height, the extra is used as pixels unchanged.
    const LONG grow = Height(units) > 0 ? ::MulDiv(extra, Height(pixels), Height(units)) : extra;
    ::SetWindowPos(hwnd(), nullptr, 0, 0, Width(window), Height(window) + grow, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    group->SetRect(groupRect.left, groupRect.top, Width(groupRect), y, kAnchorLeft | kAnchorTop | kAnchorRight);
  }
  SetShown(group.Get(), true);
}

LONG __stdcall CSiteUIMsgBox::OnSiteEvent(UINT message, WPARAM wParam, LPARAM, ISkinElement* source) {
  // Only plain clicks count; a nonzero high word carries a notification code and is ignored.
  if (message != WM_COMMAND || HIWORD(wParam) != 0) return 0;
  const LONG id = LOWORD(wParam);
  switch (ClassifyMsgBoxCommand(id)) {
    case MsgBoxCommand::kCaptionClose:
      Finish(IDCANCEL);
      break;
    case MsgBoxCommand::kButton:
      if (callback_ != nullptr && callback_->OnButtonPressed(*this, id)) break;
      // The result depends on the button id, the style, the selected option and any custom cancel
      // result.
      Finish(MsgBoxButtonResult(id, style_, selectedOption_, customCancel_));
      break;
    case MsgBoxCommand::kOption:
      selectedOption_ = id;
      // One option at a time, whatever the check box did on its own.
      for (LONG option = kMsgBoxFirstOption; option <= kMsgBoxLastOption; ++option) {
        if (const ComPtr<ISkinElement> box = FindElement(option)) box->SetCheck(option == id ? kChecked : kUnchecked);
      }
      break;
    case MsgBoxCommand::kLink:
      if (callback_ != nullptr) callback_->OnLinkClicked(*this, source);
      break;
    case MsgBoxCommand::kNone:
      break;
  }
  return 0;
}

void CSiteUIMsgBox::Finish(INT_PTR result) {
  // The content closes first so nothing repaints half torn down.
  ShowElement(kMsgBoxContentId, false);
  // Connections go before EndModal, so the sink hears no further events while the dialog closes.
  DisconnectAll();
  EndModal(result);
}

}  // namespace velamen
