#include "common/EnvironmentStrings.h"

#include <windows.h>

namespace velamen {

std::wstring ExpandEnvironmentText(const std::wstring& text) {
  std::wstring expanded(MAX_PATH, L'\0');
  // The variables may change between the two calls: retry while it grows.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD needed =
        ::ExpandEnvironmentStringsW(text.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
    if (needed == 0) return text;
    if (needed <= expanded.size()) {
      expanded.resize(needed - 1);
      return expanded;
    }
    expanded.resize(needed);
  }
  return text;
}

}  // namespace velamen
