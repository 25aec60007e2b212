#pragma once
// Places styled runs into lines: greedy line breaking at spaces and between
// CJK characters, explicit breaks at '\n'; measured through the renderer.

#include <string>
#include <vector>

#include "suite/skinhost/Markup.h"
#include "suite/skinhost/Renderer.h"

namespace velamen::skinhost {

struct TextPiece {
  FontSpec font;
  Argb color = kBodyText;
  std::wstring text;
  int x = 0;  // relative to the block's top-left
  int y = 0;
  SIZE size{};
};

struct TextBlock {
  std::vector<TextPiece> pieces;
  int width = 0;
  int height = 0;
};

// maxWidth <= 0 or !style.wrap: no automatic breaks, and a line longer than
// a positive maxWidth ends in an ellipsis. Lines are aligned within maxWidth
// as the style says; pieces of a line share its bottom.
TextBlock LayoutText(const std::vector<TextRun>& runs, const TextStyle& style, int maxWidth, int (*scale)(int),
                     Renderer& measurer);

}  // namespace velamen::skinhost
