// What a trace-clean row shows: the display text of a trace and the icon.

#include <gtest/gtest.h>

#include <set>

#include "clean/TraceDisplayText.h"
#include "clean/TraceItemIcon.h"

namespace velamen::test {
namespace {

// The cases show that the display text drops everything from the last colon on, but only when that
// colon sits past the fourth character. "X:a:b" loses just ":b". "C:\\a.txt" (colon at 1) and
// "abc:def" (colon at 3) stay whole, while "abcd:ef" (colon at 4) is cut to "abcd". An empty trace
// stays empty.
TEST(TraceDisplayTextTest, RegistryTracesShowTheirKeyPathsShowWhole) {
  struct Case {
    const wchar_t* trace;
    const wchar_t* shown;
  };
  const Case kCases[] = {
      {L"HKEY_CURRENT_USER\\Software\\X:Value", L"HKEY_CURRENT_USER\\Software\\X"},
      {L"HKEY_CURRENT_USER\\Software\\X:a:b", L"HKEY_CURRENT_USER\\Software\\X:a"},
      {L"C:\\a.txt", L"C:\\a.txt"},
      {L"abc:def", L"abc:def"},
      {L"abcd:ef", L"abcd"},
      {L"C:\\Users\\u\\AppData\\Local\\Google\\Chrome\\User Data\\Default\\History",
       L"C:\\Users\\u\\AppData\\Local\\Google\\Chrome\\User Data\\Default\\History"},
      {L"", L""},
  };
  for (const Case& one : kCases) EXPECT_EQ(TraceDisplayText(one.trace), one.shown);
}

// The order is: the skin's image when the skin knows the key, else the cached file if it exists,
// else the theme's path. An empty key skips the skin even when it would answer yes. An empty soft
// id yields no icon at all.
TEST(TraceItemIconTest, SkinImageThenCachedIconThenThemeIcon) {
  const std::wstring suite = L"C:\\QorSafe";
  const std::wstring cached = L"C:\\QorSafe\\Sweeper\\IconCache\\chrome.png";
  const std::wstring theme = L"C:\\QorSafe\\Config\\newui\\themes\\default\\SoftIcon\\SoftIcon\\chrome.png";
  using Source = TraceItemIcon::Source;
  struct Case {
    const wchar_t* key;
    const wchar_t* softId;
    bool skinHasKey;
    bool cachedExists;
    Source source;
    std::wstring value;
  };
  const Case kCases[] = {
      {L"IDR_ICON_BROWSR_CHROME", L"chrome", true, true, Source::kSkinImage, L"IDR_ICON_BROWSR_CHROME"},
      {L"IDR_ICON_BROWSR_CHROME", L"chrome", false, true, Source::kFile, cached},
      {L"IDR_ICON_BROWSR_CHROME", L"chrome", false, false, Source::kFile, theme},
      {L"", L"chrome", true, false, Source::kFile, theme},
      {L"IDR_ICON_BROWSR_CHROME", L"", false, true, Source::kNone, L""},
  };
  for (const Case& one : kCases) {
    std::set<std::wstring> asked;
    const TraceItemIcon icon = ChooseTraceItemIcon(
        one.key, one.softId, suite, [&](const std::wstring&) { return one.skinHasKey; },
        [&](const std::wstring& path) {
          asked.insert(path);
          return one.cachedExists && path == cached;
        });
    EXPECT_EQ(icon.source, one.source);
    EXPECT_EQ(icon.value, one.value);
    EXPECT_FALSE(asked.contains(theme)) << "the theme's icon is taken without a check";
  }
}

}  // namespace
}  // namespace velamen::test
