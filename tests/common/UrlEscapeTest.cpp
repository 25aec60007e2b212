/*
 * Checks that escaping leaves every unit up to U+007F as it is and writes each higher UTF-16 unit
 * as upper-case percent escapes of its UTF-8 bytes.
 */
#include "common/UrlEscape.h"

#include <gtest/gtest.h>

namespace velamen {
namespace {

// For example, U+00E9 in "café" becomes its two UTF-8 bytes C3 A9, written as %C3%A9. ASCII such
// as a space or an existing %20 passes through unescaped.
TEST(EscapeNonAscii, AsciiStaysAndOtherUnitsBecomeUpperCaseUtf8Escapes) {
  const struct {
    const wchar_t* text;
    const wchar_t* escaped;
  } kCases[] = {
      {L"", L""},
      {L"http://a.com/a b?c=%20&d=~", L"http://a.com/a b?c=%20&d=~"},
      {L"\u007f", L"\u007f"},
      {L"\u0080", L"%C2%80"},
      {L"caf\u00e9", L"caf%C3%A9"},
      {L"\u07ff", L"%DF%BF"},
      {L"\u0800", L"%E0%A0%80"},
      {L"a\u4e2d\u6587b", L"a%E4%B8%AD%E6%96%87b"},
      {L"\uffff", L"%EF%BF%BF"},
      // U+1F600 as its two halves, each a three-byte form of its own.
      {L"x\xd83d\xde00y", L"x%ED%A0%BD%ED%B8%80y"},
      {L"\xdc00", L"%ED%B0%80"},
  };
  // Each case is escaped on its own, so one failure does not hide the others.
  for (const auto& c : kCases) EXPECT_EQ(c.escaped, EscapeNonAscii(c.text));
}

}  // namespace
}  // namespace velamen
