#pragma once
// The rules of the program's general message box: which icon and buttons a
// message-box type shows, and what each command does. Pure logic.

#include <windows.h>

#include <string>
#include <vector>

#include "suite/skinhost/MessageBoxContract.h"

namespace velamen {

enum class MsgBoxStyle { kPlain = 0, kLink = 1, kOptions = 2, kFooterLink = 3 };

inline constexpr LONG kMsgBoxFirstOption = 10000;
inline constexpr LONG kMsgBoxLastOption = 10010;
inline constexpr LONG kMsgBoxLink = 1004;
inline constexpr LONG kMsgBoxFooterLink = 1020;
inline constexpr INT_PTR kNoCustomCancel = -1;

// The buttons, icons and answers of each type are the message-box contract
// (suite/skinhost/MessageBoxContract.h), shared with the UI host's own box.

const wchar_t* MsgBoxButtonImage(bool isDefault, bool circular);

// What a WM_COMMAND (notification 0) from the box's layout means.
enum class MsgBoxCommand { kNone, kCaptionClose, kButton, kOption, kLink };
MsgBoxCommand ClassifyMsgBoxCommand(LONG id);

// The result a button ends the box with when no callback keeps it open.
INT_PTR MsgBoxButtonResult(LONG id, MsgBoxStyle style, LONG selectedOption, INT_PTR customCancel);

// The markup of the main message and of secondary lines.
std::wstring MsgBoxMainText(const std::wstring& text);
std::wstring MsgBoxSecondaryText(const std::wstring& text, bool muted);

}  // namespace velamen
