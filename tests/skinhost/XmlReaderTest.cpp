/*
 * Tests for the XML reader. They cover parsing of elements, attributes, text and entities,
 * line-tagged errors for malformed input, a nesting limit, and decoding of UTF-8 and UTF-16 bytes.
 */
#include "suite/skinhost/XmlReader.h"

#include <gtest/gtest.h>

namespace velamen::skinhost {
namespace {

TEST(XmlReaderTest, ReadsElementsAttributesTextAndEntities) {
  const XmlParseResult result = ParseXml(
      L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- layout -->\n"
      L"<window size='960,640' title=\"a &amp; b &lt;c&gt; &#x4E2D;&#25991;\">"
      L"<label id=\"0x47B\"/><string key=\"IDS_X\">扫描 %d 项<![CDATA[<raw>]]></string></window>");
  // The wide error is narrowed character by character for the failure message.
  ASSERT_TRUE(result.ok) << std::string(result.error.begin(), result.error.end());
  EXPECT_EQ(result.root.name, L"window");
  // Named, hexadecimal and decimal character references are all decoded.
  EXPECT_EQ(result.root.AttributeOr(L"title", L""), L"a & b <c> 中文");
  ASSERT_EQ(result.root.children.size(), 2u);
  // Attribute values stay text; the hexadecimal id is not converted.
  EXPECT_EQ(*result.root.children[0].Attribute(L"id"), L"0x47B");
  // CDATA content joins the surrounding text unchanged.
  EXPECT_EQ(result.root.children[1].text, L"扫描 %d 项<raw>");
  EXPECT_EQ(result.root.children[0].Attribute(L"missing"), nullptr);
}

TEST(XmlReaderTest, RejectsMalformedDocumentsWithTheLine) {
  struct Case {
    const wchar_t* text;
    const wchar_t* error;
  };
  const Case cases[] = {
      {L"<a><b></a>", L"mismatched"},
      {L"<a x=\"1\" x=\"2\"/>", L"duplicate"},
      {L"<a x=1/>", L"quoted"},
      {L"<a>\n<b>", L"missing"},
      {L"<a/><b/>", L"after the root"},
      {L"", L"no root"},
      {L"<a>&bogus;</a>", L"entity"},
      {L"<a>&#0;</a>", L"entity"},
      {L"<a><!-- never closed </a>", L"unterminated"},
  };
  for (const Case& c : cases) {
    const XmlParseResult result = ParseXml(c.text);
    EXPECT_FALSE(result.ok) << c.text;
    EXPECT_NE(result.error.find(c.error), std::wstring::npos) << c.text;
    // Every error message leads with its line.
    EXPECT_TRUE(result.error.starts_with(L"line ")) << c.text;
  }
}

TEST(XmlReaderTest, RefusesNestingBeyondTheLimit) {
  std::wstring deep;
  // 300 levels lies beyond the reader's depth limit.
  for (int i = 0; i < 300; ++i) deep += L"<a>";
  for (int i = 0; i < 300; ++i) deep += L"</a>";
  EXPECT_FALSE(ParseXml(deep).ok);
}

TEST(XmlReaderTest, DecodesUtf8AndUtf16Files) {
  // The UTF-8 byte-order mark is dropped, and input without a mark is read as UTF-8.
  EXPECT_EQ(DecodeXmlBytes("\xEF\xBB\xBF<a>\xE4\xB8\xAD</a>"), L"<a>中</a>");
  EXPECT_EQ(DecodeXmlBytes("<a/>"), L"<a/>");
  // UTF-16 in both byte orders; the explicit length of 10 keeps the embedded zero bytes.
  EXPECT_EQ(DecodeXmlBytes(std::string("\xFF\xFE<\0a\0/\0>\0", 10)), L"<a/>");
  EXPECT_EQ(DecodeXmlBytes(std::string("\xFE\xFF\0<\0a\0/\0>", 10)), L"<a/>");
  EXPECT_EQ(DecodeXmlBytes(""), L"");
}

}  // namespace
}  // namespace velamen::skinhost
