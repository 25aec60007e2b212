#include "common/ModulePath.h"

namespace velamen {

std::wstring ModuleFilePath(HMODULE module) {
  // The first try covers every ordinary install; the long-path limit bounds the growth.
  constexpr size_t kFirstChars = 1024;
  constexpr size_t kMaxChars = 32768;
  std::wstring path(kFirstChars, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= kMaxChars) return {};
    path.resize(path.size() * 2);
  }
}

}  // namespace velamen
