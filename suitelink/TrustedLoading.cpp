/*
 * Loads a library only after DecideTrust passes, with LOAD_WITH_ALTERED_SEARCH_PATH so its
 * dependencies are searched in its own folder first. A refused or failed load gives an empty
 * ScopedModule and, unlike IsTrustedFile, no prompt.
 */
#include "suitelink/TrustedLoading.h"

namespace velamen {

ScopedModule TrustedLoadLibrary(const std::wstring& path, TrustSources& sources) {
  if (!DecideTrust(path, sources)) return ScopedModule();
  return ScopedModule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

ScopedModule TrustedLoadLibrary(const std::wstring& path) { return TrustedLoadLibrary(path, SuiteTrustSources()); }

LibraryLoader TrustedLibraryLoader() {
  return [](const std::wstring& path) { return TrustedLoadLibrary(path); };
}

}  // namespace velamen
