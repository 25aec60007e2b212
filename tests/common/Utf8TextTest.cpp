/*
 * Checks the wide and UTF-8 conversions in both directions. The lenient pair repairs bad input,
 * while the strict pair answers nullopt for it.
 */
#include "common/Utf8Text.h"

#include <gtest/gtest.h>

namespace velamen {
namespace {

TEST(Utf8Text, TextComesThroughBothWaysUnchanged) {
  // The sample mixes non-Latin text, ASCII and a character outside the BMP, so a surrogate pair
  // has to become one four-byte sequence and come back again.
  const std::wstring text = L"隐私保护 privacy \U0001F512";
  const std::string utf8 = "\xE9\x9A\x90\xE7\xA7\x81\xE4\xBF\x9D\xE6\x8A\xA4 privacy \xF0\x9F\x94\x92";
  EXPECT_EQ(utf8, Utf8FromWide(text));
  EXPECT_EQ(text, WideFromUtf8(utf8));
  EXPECT_EQ(utf8, StrictUtf8FromWide(text));
  EXPECT_EQ(text, StrictWideFromUtf8(utf8));
  // Empty is a text, not a failure.
  EXPECT_EQ(std::string(), StrictUtf8FromWide(L""));
  EXPECT_EQ(std::wstring(), StrictWideFromUtf8(""));
}

// An unpaired high surrogate and an invalid 0xFF byte are each replaced by one replacement
// character, and the text around them is kept. The strict forms refuse the whole text instead of
// repairing it.
TEST(Utf8Text, BrokenTextIsRepairedOrRefused) {
  const std::wstring unpaired = std::wstring(L"a") + wchar_t(0xD800) + L"b";
  EXPECT_EQ("a\xEF\xBF\xBD" "b", Utf8FromWide(unpaired));
  EXPECT_EQ(std::nullopt, StrictUtf8FromWide(unpaired));

  const std::string invalid = "a\xFF" "b";
  EXPECT_EQ(L"a\xFFFD" L"b", WideFromUtf8(invalid));
  EXPECT_EQ(std::nullopt, StrictWideFromUtf8(invalid));
}

}  // namespace
}  // namespace velamen
