#pragma once
// What the proxy's message box shows for a Windows message-box type: its
// buttons and results, the default button, the icon key and the layout text.
// Pure logic.

#include <windows.h>

#include <string>
#include <vector>

#include "suite/skinhost/MessageBoxContract.h"

namespace velamen::skinhost {

// Buttons, icons and answers follow the message-box contract shared with the
// program's own box (MessageBoxContract.h).
struct BoxButton {
  int result;     // controlId - 1004: 1 for the first button of every type
  LONG controlId;
  const wchar_t* text;
};

inline constexpr LONG kBoxCloseId = msgbox::kCaptionCloseId;
inline constexpr LONG kBoxTextId = 0x5A1;
inline constexpr LONG kBoxIconId = 0x5A2;

std::vector<BoxButton> ButtonsForType(UINT type);
// Index into ButtonsForType of the default button (MB_DEFBUTTON1..4; out of range = 0).
size_t DefaultButton(UINT type);
const wchar_t* IconKeyForType(UINT type);
// Result of closing the box without a button (close glyph, Escape): 2.
int CloseResult(UINT type);
// The result a control id ends the box with; 0 when the id ends nothing.
int ResultForControl(UINT type, LONG controlId);

std::wstring MessageBoxLayoutText(const std::wstring& text, const std::wstring& caption, UINT type);

}  // namespace velamen::skinhost
