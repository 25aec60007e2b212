/*
 * Derives the skin's folders and files from the UI host's suite folder. The functions ending in
 * For build paths from a given folder, and ThemeRoot and LayoutFolder cache their results for the
 * process behind one shared mutex.
 */
#include "app/SkinPaths.h"

#include <mutex>

#include "app/UiHost.h"

namespace velamen {
namespace {

constexpr wchar_t kThemeRootTail[] = L"\\Config\\newui\\themes\\default";
constexpr wchar_t kLayoutFolderName[] = L"ZorudadAzurorozu\\";

// A path built from the suite folder on first use; rebuilt while empty.
std::wstring CachedPath(std::wstring& cache, std::wstring (*build)(const std::wstring&)) {
  // One lock serves every cache. While the suite folder is unknown, the cache stays empty, each
  // call returns an empty path, and the next call tries again.
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  if (cache.empty()) {
    const std::wstring suite = UiHostFolder();
    if (!suite.empty()) cache = build(suite);
  }
  return cache;
}

}  // namespace

std::wstring ThemeRootFor(const std::wstring& suiteFolder) { return suiteFolder + kThemeRootTail; }

std::wstring LayoutFolderFor(const std::wstring& suiteFolder) {
  return ThemeRootFor(suiteFolder) + L"\\" + kLayoutFolderName;
}

std::wstring ProgramThemeFileFor(const std::wstring& suiteFolder) {
  return LayoutFolderFor(suiteFolder) + L"ZorudadAzurorozu_theme.ui";
}

std::wstring ProgramThemeDescriptionFor(const std::wstring& suiteFolder) {
  return ThemeRootFor(suiteFolder) + L"\\theme_ZorudadAzurorozu.xml";
}

std::wstring CommonResourceFileFor(const std::wstring& suiteFolder) {
  return ThemeRootFor(suiteFolder) + L"\\Common\\XML\\CommonResource.xml";
}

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
