#include "ui/SkinFormat.h"

#include <gtest/gtest.h>

namespace velamen {
namespace {

TEST(SkinFormatTest, FillsTheFirstConversionWhateverItsType) {
  const struct {
    const wchar_t* format;
    const wchar_t* argument;
    const wchar_t* expected;
  } cases[] = {
      {L"已累计拦截 %I64d 次跟踪", L"12345678901", L"已累计拦截 12345678901 次跟踪"},
      {L"[.]color=rgb(102,102,102);[/.]已保护 %s 次", L"1.0万", L"[.]color=rgb(102,102,102);[/.]已保护 1.0万 次"},
      {L"%d%%", L"50", L"50%"},
      {L"%lld and %I64u", L"7", L"7 and %I64u"},  // only the first is filled
      {L"%5d|%-3s|%ls", L"x", L"x|%-3s|%ls"},
      {L"no conversion", L"9", L"no conversion"},
      {L"%", L"9", L"%"},
      {L"%q then %s", L"9", L"%q then 9"},  // an unknown conversion stays
      {L"%I64", L"9", L"%I64"},
      {L"", L"9", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatSkinText(c.format, c.argument), c.expected) << c.format;
}

}  // namespace
}  // namespace velamen
