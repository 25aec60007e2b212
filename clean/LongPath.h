#pragma once
// Paths in the extended-length form ("\\?\C:\...", "\\?\UNC\server\...")
// that file calls accept beyond MAX_PATH.

#include <string>

namespace velamen {

// The full, normalised form of `path` with the extended-length prefix; a
// path that already has it is kept, a relative one that cannot be resolved
// is answered as it is.
std::wstring ToExtendedPath(const std::wstring& path);

}  // namespace velamen
