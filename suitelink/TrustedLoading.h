#pragma once
// Loading suite libraries only after the trust decision.

#include <string>

#include "common/UniqueHandle.h"
#include "suitelink/LibraryLoader.h"
#include "suitelink/TrustDecision.h"

namespace velamen {

// The forms without `sources` use SuiteTrustSources().

// The library, loaded with its own folder first in the search order; empty
// when the path is relative, missing or not trusted (no prompt).
ScopedModule TrustedLoadLibrary(const std::wstring& path, TrustSources& sources);
ScopedModule TrustedLoadLibrary(const std::wstring& path);

// TrustedLoadLibrary for the parts that are handed their loader.
LibraryLoader TrustedLibraryLoader();

}  // namespace velamen
