/*
 * Maps message-box details to values: the button image by default state and shape, the kind of a
 * command id, the result a button ends the box with, and the font markup put before its texts.
 */
#include "ui/MsgBoxRules.h"

namespace velamen {

const wchar_t* MsgBoxButtonImage(bool isDefault, bool circular) {
  if (circular) return isDefault ? L"IDI_NEW_MB_ROUND_GREEN" : L"IDI_NEW_MB_ROUND_GRAY";
  return isDefault ? L"IDI_NEW_MB_GREEN" : L"IDI_NEW_MB_GRAY";
}

MsgBoxCommand ClassifyMsgBoxCommand(LONG id) {
  // The ids are checked in this order, so an id in more than one range takes the first class
  // matched.
  if (id == msgbox::kCaptionCloseId) return MsgBoxCommand::kCaptionClose;
  if (id >= msgbox::kFirstButtonId && id <= msgbox::kLastButtonId) return MsgBoxCommand::kButton;
  if (id >= kMsgBoxFirstOption && id <= kMsgBoxLastOption) return MsgBoxCommand::kOption;
  if (id == kMsgBoxLink || id == kMsgBoxFooterLink) return MsgBoxCommand::kLink;
  return MsgBoxCommand::kNone;
}

INT_PTR MsgBoxButtonResult(LONG id, MsgBoxStyle style, LONG selectedOption, INT_PTR customCancel) {
  const INT_PTR button = msgbox::ResultOfButton(id);
  // With options, the chosen option's index is added in multiples of 256: option 10002 and a
  // button answering 1 give 1 + 512 = 513.
  if (style == MsgBoxStyle::kOptions) return button + 256 * static_cast<INT_PTR>(selectedOption - kMsgBoxFirstOption);
  if (id == msgbox::kCancelButtonId && customCancel != kNoCustomCancel) return customCancel;
  return button;
}

std::wstring MsgBoxMainText(const std::wstring& text) {
  return L"[.]color=rgb(51,51,51);fsize=14;font=微软雅黑,宋体,Tahoma;[/.]" + text;
}

std::wstring MsgBoxSecondaryText(const std::wstring& text, bool muted) {
  return (muted ? L"[.]color=rgb(102,102,102);fsize=12;font=微软雅黑,宋体,Tahoma;[/.]"
                : L"[.]color=rgb(51,51,51);fsize=12;font=微软雅黑,宋体,Tahoma;[/.]") +
         text;
}

}  // namespace velamen
