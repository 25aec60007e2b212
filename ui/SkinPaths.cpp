#include "ui/SkinPaths.h"

#include <mutex>

#include "suitelink/SuitePaths.h"
#include "ui/UiHost.h"

namespace velamen {
namespace {

// A path built from the suite folder on first use; rebuilt while empty.
std::wstring CachedPath(std::wstring& cache, std::wstring (*build)(const std::wstring&)) {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  if (cache.empty()) {
    const std::wstring suite = UiHostFolder();
    if (!suite.empty()) cache = build(suite);
  }
  return cache;
}

}  // namespace

std::wstring ThemeRoot() {
  static std::wstring cache;
  return CachedPath(cache, &ThemeRootFor);
}

std::wstring LayoutFolder() {
  static std::wstring cache;
  return CachedPath(cache, &LayoutFolderFor);
}

std::wstring LayoutFilePath(const wchar_t* fileName) { return LayoutFolder() + fileName; }

}  // namespace velamen
