/*
 * Builds theme, layout and resource file paths by appending fixed tails to the suite folder, which
 * should have no trailing separator since each tail starts with one.
 */
#include "suitelink/SuitePaths.h"

namespace velamen {
namespace {

constexpr wchar_t kThemeRootTail[] = L"\\Config\\newui\\themes\\default";
constexpr wchar_t kLayoutFolderName[] = L"ZorudadAzurorozu\\";

}  // namespace

// E.g. "C:\S" gives "C:\S\Config\newui\themes\default".
std::wstring ThemeRootFor(const std::wstring& suiteFolder) { return suiteFolder + kThemeRootTail; }

std::wstring LayoutFolderFor(const std::wstring& suiteFolder) {
  return ThemeRootFor(suiteFolder) + L"\\" + kLayoutFolderName;
}

std::wstring ProgramThemeFileFor(const std::wstring& suiteFolder) {
  // The layout folder already ends with a separator, so the file name is appended directly.
  return LayoutFolderFor(suiteFolder) + L"ZorudadAzurorozu_theme.ui";
}

std::wstring ProgramThemeDescriptionFor(const std::wstring& suiteFolder) {
  return ThemeRootFor(suiteFolder) + L"\\theme_ZorudadAzurorozu.xml";
}

std::wstring CommonResourceFileFor(const std::wstring& suiteFolder) {
  return ThemeRootFor(suiteFolder) + L"\\Common\\XML\\CommonResource.xml";
}

}  // namespace velamen
