/*
 * Checks version text comparison, parsing of version parts and formatting of a file version block.
 * Texts are read as up to four numeric parts, and the operator is given as text.
 */
#include "common/VersionText.h"

#include <gtest/gtest.h>

namespace velamen {
namespace {

// Only the six operators <, <=, >, >=, = and != are accepted, and "==", "=>" or an empty operator
// answers false. Parts compare as numbers, so 1.10 > 1.9, and missing parts count as 0, so 1.2 =
// 1.2.0.0. Only four parts are read, so 1.2.3.4.5 = 1.2.3.4. A part that does not start with a
// digit ends the reading, so "1.2.x.4" compares as 1.2 and "-1" as 0. Spaces before a part are
// passed over, as " 1. 2" = 1.2 shows.
TEST(CompareVersions, OperatorsOnNumericPartsFromTheLeft) {
  const struct {
    const wchar_t* left;
    const wchar_t* op;
    const wchar_t* right;
    bool answer;
  } kCases[] = {
      {L"1.2.3.4", L"<=", L"1.2.3.4", true},
      {L"1.2.3.4", L"<", L"1.2.3.4", false},
      {L"1.2.3.4", L"!=", L"1.2.3.4", false},
      {L"1.2.3.4", L"=", L"1.2.3.4", true},
      {L"1.2.3.4", L">=", L"1.2.3.4", true},
      {L"1.2.3.4", L">", L"1.2.3.4", false},
      {L"1.2.3.4", L"==", L"1.2.3.4", false},
      {L"1.2.3.4", L"=>", L"1.2.3.4", false},
      {L"1.2.3.4", L"", L"1.2.3.4", false},
      {L"1.10", L">", L"1.9", true},
      {L"1.9", L"<", L"1.10", true},
      {L"1.2", L"=", L"1.2.0.0", true},
      {L"2", L">", L"1.65535.65535.65535", true},
      {L"1.2.3.5", L">", L"1.2.3.4", true},
      {L"1.2.4.0", L">", L"1.2.3.9", true},
      {L"1.2.3.4", L"!=", L"1.2.3.5", true},
      {L"11.0.9600.16384", L">=", L"8.0.0.0", true},
      {L"7.0.6000.16386", L">=", L"8.0.0.0", false},
      {L"0.0.0.0", L"<", L"8.0.0.0", true},
      // Parts above 16 bits order as numbers too.
      {L"1.0.0.70000", L">", L"1.0.0.5000", true},
      {L"65536.0", L">", L"1.0", true},
      // Reading stops at the first part that is not a number.
      {L"", L"=", L"0.0.0.0", true},
      {L"abc", L"=", L"0", true},
      {L"1.2.x.4", L"=", L"1.2", true},
      {L"1..2", L"=", L"1", true},
      {L"3.1-beta", L"=", L"3.1", true},
      {L" 1. 2", L"=", L"1.2", true},
      {L"1.2.3.4.5", L"=", L"1.2.3.4", true},
      {L"-1", L"=", L"0", true},
  };
  for (const auto& c : kCases) {
    // The message names the whole expression, so a failing row can be found among the many cases.
    EXPECT_EQ(c.answer, CompareVersions(c.left, c.right, c.op)) << c.left << " " << c.op << " " << c.right;
  }
}

// A null left text, right text or operator answers false even where the operator would hold for
// equal versions.
TEST(CompareVersions, MissingTextsAnswerFalse) {
  for (const wchar_t* op : {L"<", L"<=", L">", L">=", L"=", L"!="}) {
    EXPECT_FALSE(CompareVersions(nullptr, L"1.0", op)) << op;
    EXPECT_FALSE(CompareVersions(L"1.0", nullptr, op)) << op;
  }
  EXPECT_FALSE(CompareVersions(L"1.0", L"1.0", nullptr));
}

// A part past 32 bits stays at 4294967295 instead of wrapping, so 4294967296 does not read as 0
// and the parts after it still parse.
TEST(ParseVersion, OversizedPartsAreHeldAtTheLargest32BitValue) {
  EXPECT_EQ((VersionParts{4294967295u, 7, 0, 0}), ParseVersion(L"99999999999999999999.7"));
  EXPECT_EQ((VersionParts{4294967295u, 0, 0, 0}), ParseVersion(L"4294967295"));
  EXPECT_EQ((VersionParts{4294967295u, 0, 0, 0}), ParseVersion(L"4294967296"));
}

// MAKELONG takes its low word first, so MS = MAKELONG(2, 1) reads as "1.2" and LS =
// MAKELONG(65535, 3) reads as "3.65535". The product version words are set to different values to
// prove they are not used.
TEST(FormatFileVersion, WritesTheFileVersionWordsInOrder) {
  VS_FIXEDFILEINFO info = {};
  info.dwFileVersionMS = MAKELONG(2, 1);
  info.dwFileVersionLS = MAKELONG(65535, 3);
  info.dwProductVersionMS = MAKELONG(9, 9);
  EXPECT_EQ(L"1.2.3.65535", FormatFileVersion(info));
}

}  // namespace
}  // namespace velamen
