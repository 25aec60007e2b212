#pragma once
// The rules of the program's general message box: which icon and buttons a
// message-box type shows, and what each command does. Pure logic.

#include <windows.h>

#include <string>
#include <vector>

namespace velamen {

enum class MsgBoxStyle { kPlain = 0, kLink = 1, kOptions = 2, kFooterLink = 3 };

inline constexpr LONG kMsgBoxFirstButton = 1005;  // result = id - 1004
inline constexpr LONG kMsgBoxLastButton = 1009;
inline constexpr LONG kMsgBoxCancelButton = 1006;
inline constexpr LONG kMsgBoxFirstOption = 10000;
inline constexpr LONG kMsgBoxLastOption = 10010;
inline constexpr LONG kMsgBoxLink = 1004;
inline constexpr LONG kMsgBoxFooterLink = 1020;
inline constexpr INT_PTR kNoCustomCancel = -1;

// The skin image of the icon for the type's icon bits (type & 0xF0).
const wchar_t* MsgBoxIconKey(UINT type);

struct MsgBoxButton {
  LONG id;            // 1005..1009
  const wchar_t* text;
};
// The buttons of the type (type & 0xF), left to right. Results follow the
// ids: Yes shares OK's id (1), No shares Cancel's (2) when there is no
// Cancel, else Abort's (3).
std::vector<MsgBoxButton> MsgBoxButtons(UINT type);
// Index of the default button (MB_DEFBUTTON1..3); 0 when out of range.
size_t MsgBoxDefaultButton(UINT type);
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
