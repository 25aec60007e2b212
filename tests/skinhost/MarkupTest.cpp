/*
 * Checks that ParseMarkup splits text into runs at each [.]...[/.] style block and that
 * StripMarkup keeps malformed blocks as literal text. It also checks that ParseColor reads the
 * colour forms these blocks use.
 */
#include "suite/skinhost/Markup.h"

#include <gtest/gtest.h>

#include "suite/skinhost/TextStyle.h"

namespace velamen::skinhost {
namespace {

TEST(MarkupTest, StyleBlockStylesTheTextAfterIt) {
  const auto runs = ParseMarkup(L"[.]color=rgb(51,51,51);fsize=14;font=微软雅黑,宋体,Tahoma;[/.]确定要删除吗？");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, L"确定要删除吗？");
  // 51 is 0x33 per channel, and rgb gives full alpha.
  EXPECT_EQ(runs[0].style.color, 0xFF333333u);
  EXPECT_EQ(runs[0].style.size, 14);
  EXPECT_EQ(runs[0].style.fonts, L"微软雅黑,宋体,Tahoma");
}

TEST(MarkupTest, SeveralBlocksMakeSeveralRuns) {
  const auto runs = ParseMarkup(L"共 [.]color=#FF6633;bold=1[/.]12[.]color=rgb(102,102,102)[/.] 项");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, L"共 ");
  // Text before the first block has no colour set.
  EXPECT_FALSE(runs[0].style.color.has_value());
  EXPECT_EQ(runs[1].text, L"12");
  EXPECT_EQ(runs[1].style.color, 0xFFFF6633u);
  EXPECT_EQ(runs[1].style.bold, true);
  EXPECT_EQ(runs[2].text, L" 项");
  EXPECT_EQ(runs[2].style.color, 0xFF666666u);
}

TEST(MarkupTest, MalformedMarkupStaysText) {
  EXPECT_EQ(StripMarkup(L"[.]color=rgb(1,2,3) no end"), L"[.]color=rgb(1,2,3) no end");
  EXPECT_EQ(StripMarkup(L"plain"), L"plain");
  EXPECT_EQ(StripMarkup(L"[.][/.]"), L"");
  // Bad values are ignored, not guessed.
  const auto runs = ParseMarkup(L"[.]color=rgb(300,0,0);fsize=-3;unknown=1[/.]x");
  ASSERT_EQ(runs.size(), 1u);
  // 300 does not fit in a byte and -3 is not a size, so both stay unset rather than being clamped.
  EXPECT_FALSE(runs[0].style.color.has_value());
  EXPECT_FALSE(runs[0].style.size.has_value());
}

TEST(MarkupTest, ParsesColours) {
  struct Case {
    const wchar_t* text;
    std::optional<Argb> expected;
  };
  // Six hex digits get alpha FF, eight digits carry their own alpha first, and rgba's fourth value
  // is the alpha, 128 = 0x80. Wrong component counts, five digits, non-numeric components and
  // colour names all give nullopt.
  const Case cases[] = {
      {L"rgb(51,51,51)", 0xFF333333},  {L" rgb( 0 , 102 , 153 ) ", 0xFF006699}, {L"#26AD5B", 0xFF26AD5B},
      {L"#8026AD5B", 0x8026AD5B},      {L"rgba(255,0,0,128)", 0x80FF0000},       {L"rgb(1,2)", std::nullopt},
      {L"rgb(1,2,3,4)", std::nullopt}, {L"#12345", std::nullopt},                {L"red", std::nullopt},
      {L"rgb(a,b,c)", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseColor(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace velamen::skinhost
