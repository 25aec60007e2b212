#pragma once
// The registered suite path: where the installer says the suite lives, from
// its App Paths entry. Distinct from the suite folder, which is derived from
// the program's own location.

#include <string>

namespace velamen {

// The canonical form of a registered path without trailing "\" or "/";
// empty when it cannot be canonicalised.
std::wstring NormalizeRegisteredSuitePath(const std::wstring& raw);

// Reads and normalises the value now; empty when missing or unusable.
std::wstring ReadRegisteredSuitePath();

// ReadRegisteredSuitePath() taken once per process and read-only afterwards.
// Threads arriving while another fills it wait for the result.
const std::wstring& RegisteredSuitePath();

}  // namespace velamen
