/*
 * Produces the message box as layout text, along with helpers that read the shared contract. The
 * box is a fixed 440x214 units. It has a 40-unit caption strip holding a close button, an icon,
 * and a wrapping text label. The type's buttons sit right-aligned along the bottom margin, and the
 * default button is drawn as the primary one.
 */
#include "suite/skinhost/MessageBoxLayout.h"

#include <algorithm>

namespace velamen::skinhost {

namespace {

constexpr int kWidth = 440;
constexpr int kHeight = 214;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 32;
constexpr int kButtonGap = 10;
constexpr int kMargin = 20;

constexpr wchar_t kTextMarkup[] = L"[.]color=rgb(51,51,51);fsize=14;font=微软雅黑,宋体,Tahoma;[/.]";

// Escapes for a double-quoted XML attribute. A newline is written as a character reference instead
// of a raw line break, and '\r' is dropped so CRLF yields one break.
std::wstring Escape(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      case L'\n': out += L"&#10;"; break;
      case L'\r': break;
      default: out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::vector<BoxButton> ButtonsForType(UINT type) {
  std::vector<BoxButton> buttons;
  for (const msgbox::Button& b : msgbox::ButtonsFor(type)) buttons.push_back({msgbox::ResultOfButton(b.id), b.id, b.text});
  return buttons;
}

size_t DefaultButton(UINT type) { return msgbox::DefaultButtonIndex(type); }

const wchar_t* IconKeyForType(UINT type) { return msgbox::IconKeyFor(type); }

// The type does not matter; every close answers the same.
int CloseResult(UINT) { return msgbox::kCloseResult; }

// The close id is checked first. An id that is not one of the type's buttons answers 0, which
// Box::End treats as no answer. For example, with MB_YESNO, control 1006 answers 2.
int ResultForControl(UINT type, LONG controlId) {
  if (controlId == kBoxCloseId) return CloseResult(type);
  for (const BoxButton& b : ButtonsForType(type)) {
    if (b.controlId == controlId) return b.result;
  }
  return 0;
}

std::wstring MessageBoxLayoutText(const std::wstring& text, const std::wstring& caption, UINT type) {
  const std::vector<BoxButton> buttons = ButtonsForType(type);
  const size_t defaultButton = DefaultButton(type);
  std::wstring xml = L"<window size=\"" + std::to_wstring(kWidth) + L"," + std::to_wstring(kHeight) +
                     L"\" caption=\"40\" background=\"#FFFFFF\" border=\"#C9D3CE\">\n";
  xml += L"  <container pos=\"0,0," + std::to_wstring(kWidth) + L",40\" anchor=\"left|top|right\" background=\"#F4F8F6\">\n";
  xml += L"    <label pos=\"16,0,360,40\" textstyle=\"msgbox_caption\" color=\"#666666\" text=\"" + Escape(caption) + L"\"/>\n";
  xml += L"    <button id=\"" + std::to_wstring(kBoxCloseId) + L"\" pos=\"" + std::to_wstring(kWidth - 44) +
         L",0,44,40\" anchor=\"top|right\" glyph=\"close\"/>\n  </container>\n";
  xml += L"  <image id=\"" + std::to_wstring(kBoxIconId) + L"\" pos=\"28,66,40,40\" image=\"" + IconKeyForType(type) + L"\"/>\n";
  // The label's height is 214 - 56 - 32 - 2*20 = 86 units, ending at the button row's top margin.
  // The style prefix is joined to the text before escaping.
  xml += L"  <label id=\"" + std::to_wstring(kBoxTextId) + L"\" pos=\"84,56,332," +
         std::to_wstring(kHeight - 56 - kButtonHeight - 2 * kMargin) + L"\" wrap=\"1\" text=\"" +
         Escape(kTextMarkup + text) + L"\"/>\n";
  const int count = static_cast<int>(buttons.size());
  // Right-aligns the row. With 3 buttons, x = 440 - 20 - 264 - 20 = 136, so the buttons sit at
  // 136, 234 and 332, and the last ends at 420, the right margin. With y = 214 - 20 - 32 = 162,
  // the row ends at the bottom margin.
  int x = kWidth - kMargin - count * kButtonWidth - (count - 1) * kButtonGap;
  const int y = kHeight - kMargin - kButtonHeight;
  for (size_t i = 0; i < buttons.size(); ++i) {
    // The default button alone gets the primary variant, image and text style.
    const bool primary = i == defaultButton;
    xml += L"  <button id=\"" + std::to_wstring(buttons[i].controlId) + L"\" pos=\"" + std::to_wstring(x) + L"," +
           std::to_wstring(y) + L"," + std::to_wstring(kButtonWidth) + L"," + std::to_wstring(kButtonHeight) +
           L"\" anchor=\"right|bottom\" frames=\"4\" variant=\"" + (primary ? L"primary" : L"secondary") + L"\" image=\"" +
           (primary ? L"IDI_NEW_MB_GREEN" : L"IDI_NEW_MB_GRAY") + L"\" textstyle=\"" +
           (primary ? L"msgbox_button_primary" : L"msgbox_button") + L"\" text=\"" + buttons[i].text + L"\"/>\n";
    x += kButtonWidth + kButtonGap;
  }
  xml += L"</window>\n";
  return xml;
}

}  // namespace velamen::skinhost
