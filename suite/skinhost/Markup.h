#pragma once
// The rich-text markup of element texts: a style block "[.]key=value;...[/.]"
// styles the text after it up to the next block. Keys: color (rgb(r,g,b) or
// #RRGGBB), fsize (units), font (a comma-separated list of faces), bold,
// underline. Unknown keys are ignored; a "[.]" without "[/.]" is plain text.

#include <string>
#include <string_view>
#include <vector>

#include "suite/skinhost/TextStyle.h"

namespace velamen::skinhost {

struct TextRun {
  std::wstring text;
  StyleOverride style;
};

std::vector<TextRun> ParseMarkup(std::wstring_view text);

// The text without markup blocks.
std::wstring StripMarkup(std::wstring_view text);

}  // namespace velamen::skinhost
