#pragma once
// Limits every document is held to, shared by the parser and the public view.

#include <cstddef>

namespace velamen {

// Elements nest at most this deep; the parser keeps its own stack, so deep
// input is refused rather than exhausting the real one.
inline constexpr size_t kXmlMaxDepth = 256;

}  // namespace velamen
