#pragma once
// Trusted sites are stored as registry value names: the site's ANSI text in
// Base64, line breaks of the encoder included, so that the browser protection
// and this program agree on every name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velamen {

// Empty for an empty site.
std::wstring TrustedSiteValueName(std::string_view site);

// The site a value name stands for; nothing when the name decodes to no
// bytes (it is not Base64 at all).
std::optional<std::string> TrustedSiteFromValueName(std::wstring_view name);

// Sorted byte-wise, each site once.
void SortUniqueSites(std::vector<std::string>* sites);

}  // namespace velamen
