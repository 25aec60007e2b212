#pragma once
// File and value name patterns of the engine's rules: "*" matches any run of
// characters (also none), "?" any one character; the pattern must cover the
// whole name, and case does not count, as on the file system.

#include <string>
#include <string_view>
#include <vector>

namespace velamen::scourer {

// Upper-cases the text as the file system compares names.
std::wstring FoldCase(std::wstring_view text);

bool MatchesWildcard(std::wstring_view pattern, std::wstring_view name);
bool MatchesAnyWildcard(const std::vector<std::wstring>& patterns, std::wstring_view name);

inline bool HasWildcard(std::wstring_view text) { return text.find_first_of(L"*?") != std::wstring_view::npos; }

}  // namespace velamen::scourer
