/*
 * Lays out styled text runs: each run is split into unbreakable tokens, tokens fill lines greedily
 * as measured by the renderer, and neighbouring tokens of the same font and colour merge into one
 * piece. A second pass gives empty lines a height, ellipsizes overlong unwrapped lines, applies
 * alignment and stacks the lines, placing every piece on its line's bottom.
 */
#include "suite/skinhost/TextLayout.h"

#include <algorithm>
#include <string_view>

namespace velamen::skinhost {

namespace {

bool IsWide(wchar_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F); }

// Punctuation that must not begin a line: it stays with the character before it.
bool IsClosingPunctuation(wchar_t c) { return std::wstring_view(L"，。、；：？！）」』】》〉”’").find(c) != std::wstring_view::npos; }

// Tokens that may not be split: a word with its trailing spaces, or one wide
// character with the closing punctuation after it.
std::vector<std::wstring> Tokenize(const std::wstring& text) {
  std::vector<std::wstring> tokens;
  std::wstring current;
  auto flush = [&] {
    if (!current.empty()) tokens.push_back(std::move(current));
    current.clear();
  };
  for (wchar_t c : text) {
    if (c == L'\n') {
      flush();
      tokens.emplace_back(L"\n");
    } else if (IsWide(c) && IsClosingPunctuation(c) && current.empty() && !tokens.empty() && tokens.back() != L"\n") {
      tokens.back().push_back(c);
    } else if (IsWide(c)) {
      flush();
      tokens.emplace_back(1, c);
    } else if (c == L' ') {
      // A space ends the word it follows, so "ab cd" gives "ab " and "cd"; each further space
      // becomes a token of its own.
      current.push_back(c);
      flush();
    } else {
      if (!current.empty() && current.back() == L' ') flush();
      current.push_back(c);
    }
  }
  flush();
  return tokens;
}

struct Line {
  std::vector<TextPiece> pieces;
  int width = 0;
  int height = 0;
};

// Shortens a line that does not fit, ending it with an ellipsis.
void Ellipsize(Line& line, int maxWidth, Renderer& measurer) {
  if (line.width <= maxWidth || line.pieces.empty()) return;
  while (!line.pieces.empty()) {
    TextPiece& last = line.pieces.back();
    const int ellipsis = measurer.MeasureText(last.font, L"…").cx;
    // Characters come off the last piece until it plus an ellipsis in its font fits; a piece
    // emptied this way is dropped and the one before is tried, but a lone piece keeps just the
    // ellipsis even if that still overflows.
    while (!last.text.empty() && last.x + measurer.MeasureText(last.font, last.text).cx + ellipsis > maxWidth) {
      last.text.pop_back();
    }
    if (!last.text.empty() || line.pieces.size() == 1) {
      last.text += L"…";
      last.size = measurer.MeasureText(last.font, last.text);
      line.width = last.x + last.size.cx;
      return;
    }
    line.pieces.pop_back();
  }
}

}  // namespace

TextBlock LayoutText(const std::vector<TextRun>& runs, const TextStyle& style, int maxWidth, int (*scale)(int),
                     Renderer& measurer) {
  const bool wrap = style.wrap && maxWidth > 0;
  std::vector<Line> lines(1);
  // The tallest "Ag" height of all runs; lines left without pieces get it in the second pass.
  int emptyLineHeight = 0;
  for (const TextRun& run : runs) {
    const TextStyle runStyle = run.style.ApplyTo(style);
    FontSpec font{runStyle.fonts, scale(runStyle.size), runStyle.bold, runStyle.underline};
    const int lineHeight = measurer.MeasureText(font, L"Ag").cy;
    emptyLineHeight = std::max(emptyLineHeight, lineHeight);
    for (const std::wstring& token : Tokenize(run.text)) {
      Line* line = &lines.back();
      if (token == L"\n") {
        if (line->height == 0) line->height = lineHeight;
        lines.emplace_back();
        continue;
      }
      SIZE size = measurer.MeasureText(font, token);
      // A break happens only once the line has content, so a token wider than maxWidth stays alone
      // on its line and overflows.
      if (wrap && line->width > 0 && line->width + size.cx > maxWidth) {
        lines.emplace_back();
        line = &lines.back();
        // A spaces-only token that forced the break is dropped so the new line does not start with
        // blanks.
        if (token.find_first_not_of(L' ') == std::wstring::npos) continue;
      }
      // Merge with the previous piece of the same look to keep draw calls few.
      if (!line->pieces.empty() && line->pieces.back().font == font && line->pieces.back().color == runStyle.color) {
        TextPiece& last = line->pieces.back();
        last.text += token;
        // The merged text is measured again as a whole rather than by summing widths.
        last.size = measurer.MeasureText(font, last.text);
        line->width = last.x + last.size.cx;
      } else {
        line->pieces.push_back(TextPiece{font, runStyle.color, token, line->width, 0, size});
        line->width += size.cx;
      }
      line->height = std::max<int>(line->height, size.cy);
    }
  }
  TextBlock block;
  int y = 0;
  for (Line& line : lines) {
    if (line.height == 0) line.height = emptyLineHeight;
    if (!wrap && maxWidth > 0) Ellipsize(line, maxWidth, measurer);
    int offset = 0;
    // Without wrapping the room never falls below the line's width, so with maxWidth 0 the offset
    // is 0; with maxWidth 100 and a 60-wide line, centre gives 20 and right gives 40.
    const int room = wrap ? maxWidth : std::max(maxWidth, line.width);
    if (style.align == TextAlign::kCenter) offset = (room - line.width) / 2;
    if (style.align == TextAlign::kRight) offset = room - line.width;
    for (TextPiece& piece : line.pieces) {
      piece.x += offset;
      piece.y = y + line.height - piece.size.cy;
      block.pieces.push_back(std::move(piece));
    }
    block.width = std::max(block.width, line.width);
    y += line.height;
  }
  block.height = y;
  return block;
}

}  // namespace velamen::skinhost
