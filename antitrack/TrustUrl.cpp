/*
 * Cuts a trusted-site text at a path slash with two plain searches and never changes what comes
 * before that slash.
 */
#include "antitrack/TrustUrl.h"

namespace velamen {

std::wstring NormalizeTrustUrl(std::wstring_view text) {
  const size_t scheme = text.find(L"://");
  size_t from = 0;
  if (scheme != std::wstring_view::npos && scheme > 0) {
    from = scheme + 4;
    if (from > text.size()) return std::wstring(text);
  }
  const size_t slash = text.find(L'/', from);
  if (slash == std::wstring_view::npos || slash == 0) return std::wstring(text);
  return std::wstring(text.substr(0, slash));
}

}  // namespace velamen
