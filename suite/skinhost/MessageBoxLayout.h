#pragma once
// What the proxy's message box shows for a Windows message-box type: its
// buttons and results, the default button, the icon key and the layout text.
// Pure logic.

#include <windows.h>

#include <string>
#include <vector>

namespace velamen::skinhost {

struct BoxButton {
  int result;     // IDOK, IDCANCEL, ... IDNO
  LONG controlId; // 1004 + result
  const wchar_t* text;
};

inline constexpr LONG kBoxCloseId = 0x68;
inline constexpr LONG kBoxTextId = 0x5A1;
inline constexpr LONG kBoxIconId = 0x5A2;

std::vector<BoxButton> ButtonsForType(UINT type);
// Index into ButtonsForType of the default button (MB_DEFBUTTON1..4; out of range = 0).
size_t DefaultButton(UINT type);
const wchar_t* IconKeyForType(UINT type);
// Result of closing the box without a button (close glyph, Escape).
int CloseResult(UINT type);
// The result a control id ends the box with; 0 when the id ends nothing.
int ResultForControl(UINT type, LONG controlId);

std::wstring MessageBoxLayoutText(const std::wstring& text, const std::wstring& caption, UINT type);

}  // namespace velamen::skinhost
