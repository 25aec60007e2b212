/*
 * Matches file and value names against the rules' wildcard patterns without regard to case. Both
 * sides are upper-cased with the system's case mapping, then compared in one scan that can
 * backtrack to the last star. MatchesAnyWildcard stops at the first pattern that covers the whole
 * name.
 */
#include "suite/scourer/WildcardMatch.h"

#include <windows.h>

namespace velamen::scourer {

std::wstring FoldCase(std::wstring_view text) {
  std::wstring folded(text);
  if (!folded.empty()) ::CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
  return folded;
}

bool MatchesWildcard(std::wstring_view pattern, std::wstring_view name) {
  const std::wstring p = FoldCase(pattern);
  const std::wstring n = FoldCase(name);
  // Greedy match with one backtrack point: linear in practice, never
  // exponential however many stars a pattern holds.
  size_t pi = 0, ni = 0;
  // starAt is the last '*' seen and resumeAt the name position that star currently reaches. On a
  // mismatch, the star swallows one more character and matching restarts after it. For example,
  // "A*C" against "ABBC" moves resumeAt from 1 to 2 to 3 until 'C' matches.
  size_t starAt = std::wstring::npos, resumeAt = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == L'?' || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == L'*') {
      starAt = pi++;
      resumeAt = ni;
    } else if (starAt != std::wstring::npos) {
      pi = starAt + 1;
      ni = ++resumeAt;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == L'*') ++pi;
  // Once the name is used up, only stars may be left in the pattern, so "ab*" covers "AB" but
  // "ab?" does not.
  return pi == p.size();
}

bool MatchesAnyWildcard(const std::vector<std::wstring>& patterns, std::wstring_view name) {
  for (const std::wstring& pattern : patterns) {
    if (MatchesWildcard(pattern, name)) return true;
  }
  return false;
}

}  // namespace velamen::scourer
