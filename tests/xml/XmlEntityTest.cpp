/*
 * Checks character and entity references: DecodeBoth puts one value both in text and in an
 * attribute so every decoding rule is held in both places, the bad list must be refused in either
 * place, and LookupNamedEntity, the table behind named references, is probed at its edges. Besides
 * the five XML names the table holds the HTML 4 names, matched whole and case-sensitively.
 */
#include <gtest/gtest.h>

#include <string>

#include "xml/XmlDocument.h"
#include "xml/XmlEntities.h"

namespace velamen {
namespace {

// Parses `<r a="value">value</r>` and answers the text and the attribute,
// which must agree; nothing when the document is refused.
std::optional<std::wstring> DecodeBoth(const std::string& value) {
  // The 1252 fallback only matters for non-ASCII source bytes, which these references avoid.
  const auto document = XmlDocument::Parse("<r a=\"" + value + "\">" + value + "</r>", 1252);
  if (!document) return std::nullopt;
  const std::wstring text = document->Root().Text();
  // A mismatch is recorded but the text is still returned, so the caller's own comparison also
  // runs.
  EXPECT_EQ(text, document->Root().Attribute(L"a")) << value;
  return text;
}

TEST(XmlEntityTest, ReferencesDecodeInTextAndAttributes) {
  const struct {
    const char* source;
    const wchar_t* decoded;
  } cases[] = {
      {"&lt;&gt;&amp;&quot;&apos;", L"<>&\"'"},
      {"&#65;&#x42;&#x0063;&#0000100;", L"ABcd"},
      {"&#x4E2D;&#25991;", L"中文"},
      {"&#x1F600;", L"\xD83D\xDE00"},
      {"&#1114111;", L"\xDBFF\xDFFF"},
      {"&#xFFFD;&#xE000;&#xD7FF;", L"\xFFFD\xE000\xD7FF"},
      {"a&nbsp;b", L"a\u00A0b"},
      {"&copy;&reg;&trade;&euro;", L"©®™€"},
      {"&eacute;&Eacute;&szlig;&yuml;&Yuml;", L"éÉßÿŸ"},
      {"&mdash;&ndash;&hellip;&lsquo;&rdquo;", L"—–…‘”"},
      {"&Alpha;&omega;&thetasym;&piv;&fnof;", L"Αωϑϖƒ"},
      {"&larr;&hArr;&forall;&sdot;&loz;&diams;&lang;", L"←⇔∀⋅◊♦\x2329"},
      {"x&amp;lt;y", L"x&lt;y"},
  };
  // Leading zeros are allowed in decimal and hex, code points above 0xFFFF up to the largest,
  // 1114111, become a surrogate pair, and &amp;lt; is decoded only once, to &lt;.
  for (const auto& c : cases) {
    EXPECT_EQ(c.decoded, DecodeBoth(c.source)) << c.source;
  }
}

TEST(XmlEntityTest, BadReferencesAreMalformed) {
  // Refused: zero, control characters, surrogate halves, 0xFFFE and 0xFFFF, values above 1114111
  // or too long to fit, empty digit lists, an upper-case X, a missing semicolon, inner spaces,
  // unknown or wrongly cased names, a bare ampersand and a minus sign.
  const char* const kBadReferences[] = {
      "&#0;", "&#x0;", "&#1;", "&#x1F;", "&#xD800;", "&#xDFFF;", "&#xFFFE;", "&#xFFFF;", "&#x110000;", "&#1114112;",
      "&#99999999999999999999;", "&#;", "&#x;", "&#X41;", "&#65", "&#6 5;", "&#xG;", "&unknown;", "&NBSP;", "&amp",
      "a & b", "&;", "& amp;", "&#-1;"};
  for (const char* source : kBadReferences) {
    // Each reference is tried both as text and as an attribute value.
    EXPECT_FALSE(XmlDocument::Parse("<r>" + std::string(source) + "</r>", 1252)) << source;
    EXPECT_FALSE(XmlDocument::Parse("<r a=\"" + std::string(source) + "\"/>", 1252)) << source;
  }
}

TEST(XmlEntityTest, TableHoldsHtml4AndXmlNamesCaseSensitively) {
  // Answers the character for a name, or 0 when it is unknown; Kappa and kappa differ, KAPPA
  // fails, and neither the prefix nbs nor the longer nbspx hits nbsp.
  EXPECT_EQ(L'\x27', LookupNamedEntity(L"apos"));
  EXPECT_EQ(L'\xA0', LookupNamedEntity(L"nbsp"));     // first of the Latin-1 set
  EXPECT_EQ(L'\xFF', LookupNamedEntity(L"yuml"));     // last of it
  EXPECT_EQ(L'\x2666', LookupNamedEntity(L"diams"));  // highest code point of all
  EXPECT_EQ(L'\x20AC', LookupNamedEntity(L"euro"));
  EXPECT_EQ(L'\x39A', LookupNamedEntity(L"Kappa"));
  EXPECT_EQ(L'\x3BA', LookupNamedEntity(L"kappa"));
  EXPECT_EQ(0, LookupNamedEntity(L"KAPPA"));
  EXPECT_EQ(0, LookupNamedEntity(L""));
  EXPECT_EQ(0, LookupNamedEntity(L"nbs"));
  EXPECT_EQ(0, LookupNamedEntity(L"nbspx"));
  // HTML 5 additions are not HTML 4.
  EXPECT_EQ(0, LookupNamedEntity(L"NewLine"));
}

}  // namespace
}  // namespace velamen
