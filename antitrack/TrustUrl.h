#pragma once
// What the user types as a trusted site becomes the site kept: the path is
// cut off, nothing else changes (no lower-casing, no trimming, the scheme
// stays), because the browser protection compares the stored text as it
// stands.

#include <string>
#include <string_view>

namespace velamen {

// "scheme://host/path" -> "scheme://host"; "host/path" -> "host". The first
// "/" looked at is the first from four characters after a "://" that does
// not start the text (nothing is cut when those lie beyond the end), else
// the first of the text; a "/" at the very start cuts nothing.
std::wstring NormalizeTrustUrl(std::wstring_view text);

}  // namespace velamen
