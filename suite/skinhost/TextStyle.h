#pragma once
// How a piece of text looks: a named text style of the skin, optionally
// overridden by the rich-text markup of the text itself.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace velamen::skinhost {

using Argb = DWORD;  // 0xAARRGGBB

inline constexpr Argb kBodyText = 0xFF333333;
inline constexpr std::wstring_view kDefaultFonts = L"微软雅黑,宋体,Tahoma";

enum class TextAlign { kLeft, kCenter, kRight };

struct TextStyle {
  std::wstring fonts{kDefaultFonts};  // comma-separated, first installed face wins
  int size = 12;                      // units (pixels at 96 DPI)
  Argb color = kBodyText;
  bool bold = false;
  bool underline = false;
  TextAlign align = TextAlign::kLeft;
  bool wrap = false;      // break lines at the element's width
  bool vcenter = true;    // centre a single block vertically
};

// What a "[.]...[/.]" block may override.
struct StyleOverride {
  std::optional<Argb> color;
  std::optional<int> size;
  std::optional<std::wstring> fonts;
  std::optional<bool> bold;
  std::optional<bool> underline;

  TextStyle ApplyTo(TextStyle base) const;
};

// "#RRGGBB", "#AARRGGBB" or "rgb(r,g,b)" / "rgba(r,g,b,a)"; nullopt when malformed.
std::optional<Argb> ParseColor(std::wstring_view text);

}  // namespace velamen::skinhost
