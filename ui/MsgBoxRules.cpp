#include "ui/MsgBoxRules.h"

namespace velamen {

const wchar_t* MsgBoxIconKey(UINT type) {
  switch (type & 0xF0) {
    case 0x50: return L"IDI_NEW_MB_ICON_CHECK";
    case 0x10: return L"IDI_NEW_MB_ICON_FAILED";
    case 0x20: return L"IDI_NEW_MB_ICON_QUESTION";
    case 0x30: return L"IDI_NEW_MB_ICON_WARNING";
    default: return L"IDI_NEW_MB_ICON_INFO";
  }
}

std::vector<MsgBoxButton> MsgBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{1005, L"确定"}, {1006, L"取消"}};
    case MB_ABORTRETRYIGNORE: return {{1007, L"中止"}, {1008, L"重试"}, {1009, L"忽略"}};
    case MB_YESNOCANCEL: return {{1005, L"是"}, {1007, L"否"}, {1006, L"取消"}};
    case MB_YESNO: return {{1005, L"是"}, {1006, L"否"}};
    case MB_RETRYCANCEL: return {{1008, L"重试"}, {1006, L"取消"}};
    default: return {{1005, L"确定"}};
  }
}

size_t MsgBoxDefaultButton(UINT type) {
  const size_t index = (type & MB_DEFMASK) >> 8;
  return index < MsgBoxButtons(type).size() ? index : 0;
}

const wchar_t* MsgBoxButtonImage(bool isDefault, bool circular) {
  if (circular) return isDefault ? L"IDI_NEW_MB_ROUND_GREEN" : L"IDI_NEW_MB_ROUND_GRAY";
  return isDefault ? L"IDI_NEW_MB_GREEN" : L"IDI_NEW_MB_GRAY";
}

MsgBoxCommand ClassifyMsgBoxCommand(LONG id) {
  if (id == 0x68) return MsgBoxCommand::kCaptionClose;
  if (id >= kMsgBoxFirstButton && id <= kMsgBoxLastButton) return MsgBoxCommand::kButton;
  if (id >= kMsgBoxFirstOption && id <= kMsgBoxLastOption) return MsgBoxCommand::kOption;
  if (id == kMsgBoxLink || id == kMsgBoxFooterLink) return MsgBoxCommand::kLink;
  return MsgBoxCommand::kNone;
}

INT_PTR MsgBoxButtonResult(LONG id, MsgBoxStyle style, LONG selectedOption, INT_PTR customCancel) {
  const INT_PTR button = id - 1004;
  if (style == MsgBoxStyle::kOptions) return button + 256 * static_cast<INT_PTR>(selectedOption - kMsgBoxFirstOption);
  if (id == kMsgBoxCancelButton && customCancel != kNoCustomCancel) return customCancel;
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
