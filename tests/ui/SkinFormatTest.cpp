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

}  // namespace
}  // namespace velamen
