/*
 * Splits element text into styled runs. ParseMarkup walks "[.]...[/.]" blocks: text before a block
 * closes the current run, and the block's contents, parsed by ParseBlock, become the style of the
 * text after it. Each block replaces the previous style rather than adding to it. StripMarkup
 * joins the run texts.
 */
#include "suite/skinhost/Markup.h"

#include <cwchar>
#include <cwctype>

namespace velamen::skinhost {

namespace {

constexpr std::wstring_view kOpen = L"[.]";
constexpr std::wstring_view kClose = L"[/.]";

std::wstring_view Trim(std::wstring_view s) {
  while (!s.empty() && std::iswspace(s.front())) s.remove_prefix(1);
  while (!s.empty() && std::iswspace(s.back())) s.remove_suffix(1);
  return s;
}

bool ParseFlag(std::wstring_view value) { return value == L"1" || value == L"true" || value == L"yes"; }

// "key=value;key=value;" -- the font list holds commas, so ';' separates.
StyleOverride ParseBlock(std::wstring_view block) {
  // Pairs without '=' are skipped, and a repeated key keeps its last value. Out-of-range fsize
  // (outside 1..200), unparsable colors and empty font lists leave the default. For bold and
  // underline, any value other than 1, true or yes means off.
  StyleOverride style;
  while (!block.empty()) {
    const size_t semi = block.find(L';');
    const std::wstring_view pair = block.substr(0, semi);
    block.remove_prefix(semi == std::wstring_view::npos ? block.size() : semi + 1);
    const size_t eq = pair.find(L'=');
    if (eq == std::wstring_view::npos) continue;
    const std::wstring_view key = Trim(pair.substr(0, eq));
    const std::wstring_view value = Trim(pair.substr(eq + 1));
    if (key == L"color") {
      if (auto color = ParseColor(value)) style.color = color;
    } else if (key == L"fsize") {
      const int size = static_cast<int>(std::wcstol(std::wstring(value).c_str(), nullptr, 10));
      if (size > 0 && size <= 200) style.size = size;
    } else if (key == L"font") {
      if (!value.empty()) style.fonts = std::wstring(value);
    } else if (key == L"bold") {
      style.bold = ParseFlag(value);
    } else if (key == L"underline") {
      style.underline = ParseFlag(value);
    }
  }
  return style;
}

}  // namespace

std::vector<TextRun> ParseMarkup(std::wstring_view text) {
  std::vector<TextRun> runs;
  TextRun current;
  while (!text.empty()) {
    const size_t open = text.find(kOpen);
    // The close tag is searched only after the open tag. With either missing, the rest, including
    // a stray "[.]", is appended as plain text.
    const size_t close = open == std::wstring_view::npos ? open : text.find(kClose, open + kOpen.size());
    if (open == std::wstring_view::npos || close == std::wstring_view::npos) {
      current.text.append(text);
      break;
    }
    current.text.append(text.substr(0, open));
    // Empty runs are dropped, so a block at the very start yields no run for the empty text before
    // it.
    if (!current.text.empty()) runs.push_back(current);
    current.text.clear();
    // "ab[.]bold=1[/.]cd[.]color=#FF0000[/.]ef" gives "ab" plain, "cd" bold and "ef" red but not
    // bold.
    current.style = ParseBlock(text.substr(open + kOpen.size(), close - open - kOpen.size()));
    text.remove_prefix(close + kClose.size());
  }
  if (!current.text.empty()) runs.push_back(std::move(current));
  return runs;
}

std::wstring StripMarkup(std::wstring_view text) {
  std::wstring out;
  for (const TextRun& run : ParseMarkup(text)) out += run.text;
  return out;
}

}  // namespace velamen::skinhost
