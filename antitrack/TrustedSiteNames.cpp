#include "antitrack/TrustedSiteNames.h"

#include <algorithm>

#include "common/Base64.h"

namespace velamen {

std::wstring TrustedSiteValueName(std::string_view site) {
  const std::string encoded = Base64Encode(site);
  return std::wstring(encoded.begin(), encoded.end());
}

std::optional<std::string> TrustedSiteFromValueName(std::wstring_view name) {
  std::string narrow;
  narrow.reserve(name.size());
  // Characters beyond ASCII are outside the alphabet: the decoder skips the
  // '?' they become, as it skips the line breaks.
  for (const wchar_t c : name) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  std::string site = Base64Decode(narrow);
  if (site.empty()) return std::nullopt;
  return site;
}

void SortUniqueSites(std::vector<std::string>* sites) {
  // std::string compares as unsigned bytes (char_traits<char>::lt), which is
  // the order the settings dialog lists them in.
  std::sort(sites->begin(), sites->end());
  sites->erase(std::unique(sites->begin(), sites->end()), sites->end());
}

}  // namespace velamen
