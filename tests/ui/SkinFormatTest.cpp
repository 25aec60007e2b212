// Skin format strings filled with the program's values: the format is the
// skin's data, so no conversion in it may read more than the values given.

#include "ui/SkinFormat.h"

#include <gtest/gtest.h>

namespace velamen {
namespace {

TEST(SkinFormatTest, FillsConversionsInOrderWhateverTheyName) {
  const struct {
    const wchar_t* format;
    const wchar_t* expected;
  } cases[] = {
      {L"共发现 %d 项隐私痕迹，已清理 %d 项", L"共发现 3 项隐私痕迹，已清理 1 项"},
      {L"%d%%", L"3%"},
      {L"%I64d|%ld|%-4ls", L"3|1|正在扫描"},
      // A number where text is named, and the reverse: the value as it is.
      {L"%s and %d and %d", L"3 and 1 and 正在扫描"},
      // More conversions than values: the rest stay as written.
      {L"%d %u %S %d", L"3 1 正在扫描 %d"},
      // Not conversions: written as they stand, and no value is used up.
      {L"%x %n 100% %d", L"%x %n 100% 3"},
      {L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatSkinText(c.format, {3LL, 1LL, std::wstring(L"正在扫描")}), c.expected) << c.format;
  }
}

TEST(SkinFormatTest, FillsTheSkinsCountTextsWithOneValue) {
  const struct {
    const wchar_t* format;
    const wchar_t* value;
    const wchar_t* expected;
  } cases[] = {
      {L"已累计拦截 %I64d 次跟踪", L"12345678901", L"已累计拦截 12345678901 次跟踪"},
      {L"[.]color=rgb(102,102,102);[/.]已保护 %s 次", L"1.0万", L"[.]color=rgb(102,102,102);[/.]已保护 1.0万 次"},
      {L"%lld and %I64u", L"7", L"7 and %I64u"},  // one value fills one conversion
      {L"%", L"9", L"%"},
      {L"%q then %s", L"9", L"%q then 9"},
      {L"%I64", L"9", L"%I64"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatSkinText(c.format, {std::wstring(c.value)}), c.expected) << c.format;
}

}  // namespace
}  // namespace velamen
