#pragma once
// What a skinned message box shows for a Windows message-box type and what it
// answers, shared by the program's own box and the UI host's message-box
// service so that one installation answers the same whichever box appears.
//
// Answers follow the button ids: id - 1004, so the first button of every
// type answers 1 (OK, Yes), Cancel 2, and closing the box without a button
// answers 2 as well. Yes/No has no Cancel, so its No takes Cancel's id; with a
// Cancel beside it, No takes 1007.

#include <windows.h>

#include <span>

namespace velamen::msgbox {

struct Button {
  LONG id;  // 1005..1009
  const wchar_t* text;
};

inline constexpr LONG kResultBase = 1004;
inline constexpr LONG kFirstButtonId = 1005;
inline constexpr LONG kLastButtonId = 1009;
inline constexpr LONG kCancelButtonId = 1006;
inline constexpr LONG kCaptionCloseId = 0x68;
inline constexpr int kCloseResult = 2;

inline constexpr int ResultOfButton(LONG id) { return static_cast<int>(id - kResultBase); }

// The buttons of the type (type & MB_TYPEMASK), left to right.
inline std::span<const Button> ButtonsFor(UINT type) {
  static constexpr Button kOk[] = {{1005, L"确定"}};
  static constexpr Button kOkCancel[] = {{1005, L"确定"}, {1006, L"取消"}};
  static constexpr Button kAbortRetryIgnore[] = {{1007, L"中止"}, {1008, L"重试"}, {1009, L"忽略"}};
  static constexpr Button kYesNoCancel[] = {{1005, L"是"}, {1007, L"否"}, {1006, L"取消"}};
  static constexpr Button kYesNo[] = {{1005, L"是"}, {1006, L"否"}};
  static constexpr Button kRetryCancel[] = {{1008, L"重试"}, {1006, L"取消"}};
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return kOkCancel;
    case MB_ABORTRETRYIGNORE: return kAbortRetryIgnore;
    case MB_YESNOCANCEL: return kYesNoCancel;
    case MB_YESNO: return kYesNo;
    case MB_RETRYCANCEL: return kRetryCancel;
    default: return kOk;
  }
}

// Index of the default button (MB_DEFBUTTON1..4); 0 when out of range.
inline size_t DefaultButtonIndex(UINT type) {
  const size_t index = (type & MB_DEFMASK) >> 8;
  return index < ButtonsFor(type).size() ? index : 0;
}

// The skin image of the icon for the type's icon bits (type & 0xF0).
inline const wchar_t* IconKeyFor(UINT type) {
  switch (type & 0xF0) {
    case 0x50: return L"IDI_NEW_MB_ICON_CHECK";
    case 0x10: return L"IDI_NEW_MB_ICON_FAILED";
    case 0x20: return L"IDI_NEW_MB_ICON_QUESTION";
    case 0x30: return L"IDI_NEW_MB_ICON_WARNING";
    default: return L"IDI_NEW_MB_ICON_INFO";
  }
}

}  // namespace velamen::msgbox
