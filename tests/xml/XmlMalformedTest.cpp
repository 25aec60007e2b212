/*
 * Checks that XmlDocument::Parse refuses text that is not well-formed: every proper prefix of a
 * complete document, and a table of broken structures, each named so that a failure says which
 * one. A second list of near misses must parse, which shows that each refusal comes from the
 * broken rule and not from a gap in what Parse accepts.
 */
#include <gtest/gtest.h>

#include <string>

#include "xml/XmlDocument.h"

namespace velamen {
namespace {

// Ends exactly at the root's end tag, so that every shorter prefix is an
// unfinished document.
constexpr std::string_view kComplete =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE r [<!ENTITY e \"v\">]>\n<!-- c -->"
    "<r a=\"1\" b='&amp;'>\n  <item name=\"x&#x4E2D;\">text &nbsp;&lt;</item>\n  <![CDATA[raw]]>"
    "<?pi data?><!-- inner --><empty/>\n</r>";

TEST(XmlMalformedTest, EveryTruncationOfADocumentIsMalformed) {
  // The whole document must parse first, or failing on every prefix would prove nothing.
  ASSERT_TRUE(XmlDocument::Parse(kComplete));
  // Length 0 covers the empty string; the loop stops before the full length, which was already
  // accepted above.
  for (size_t length = 0; length < kComplete.size(); ++length) {
    EXPECT_FALSE(XmlDocument::Parse(kComplete.substr(0, length))) << kComplete.substr(0, length);
  }
}

// Among the rules tested: tag names match case-sensitively, the XML declaration is allowed only as
// the very first bytes, a DOCTYPE is allowed only once and before the root, and text, CDATA or a
// DOCTYPE outside the root is refused.
TEST(XmlMalformedTest, BrokenStructureIsMalformed) {
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"empty file", ""},
      {"only white space", " \r\n\t"},
      {"only a declaration and a comment", "<?xml version=\"1.0\"?><!-- c -->"},
      {"mismatched end tag", "<a><b></a></b>"},
      {"end tag of another case", "<a></A>"},
      {"unclosed child", "<a><b></a>"},
      {"stray end tag", "<a></a></a>"},
      {"two roots", "<a/><b/>"},
      {"text after the root", "<a/>junk"},
      {"text before the root", "junk<a/>"},
      {"CDATA outside the root", "<![CDATA[x]]><a/>"},
      {"DOCTYPE after the root", "<a/><!DOCTYPE a>"},
      {"two DOCTYPEs", "<!DOCTYPE a><!DOCTYPE a><a/>"},
      {"DOCTYPE inside the root", "<a><!DOCTYPE a></a>"},
      {"declaration not at the start", " <?xml version=\"1.0\"?><a/>"},
      {"declaration inside the root", "<a><?xml version=\"1.0\"?></a>"},
      {"unterminated comment", "<a><!-- x </a>"},
      {"unterminated CDATA", "<a><![CDATA[ x </a>"},
      {"unterminated instruction", "<a><?pi x </a>"},
      {"unterminated DOCTYPE literal", "<!DOCTYPE a [<!ENTITY e \"x>]><a/>"},
      {"instruction without target", "<a><? x?></a>"},
      {"duplicate attribute", "<a x='1' x='2'/>"},
      {"attribute without value", "<a x/>"},
      {"attribute without quotes", "<a x=1/>"},
      {"attribute with mixed quotes", "<a x='1\"/>"},
      {"attributes not separated", "<a x='1'y='2'/>"},
      {"'<' in an attribute value", "<a x='<'/>"},
      {"unclosed attribute value", "<a x='1/>"},
      {"bad element name", "<1a/>"},
      {"space before the name", "< a/>"},
      {"bad empty-element end", "<a/ >"},
      {"end tag with attribute", "<a></a x='1'>"},
      {"unknown markup", "<a><!ELEMENT a></a>"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(XmlDocument::Parse(c.text)) << c.what;
  }
}

TEST(XmlMalformedTest, NearMissesOfTheBrokenCasesAreWellFormed) {
  // Each differs from a case above by what XML allows, so the refusals above
  // are for the reason they name.
  for (const char* text :
       {"<a></a >", "<a x='1' X='2'/>", "<a x = '1'\ty=\"2\"\n/>", "<a x='>'/>", "<a/>\n<!-- c -->\n",
        "<!DOCTYPE a><a/>", "\n\n<a/>", "<a><?pi?></a>", "<a:b c:d='1'></a:b>", "<_a-b.c/>"}) {
    // Each of these must parse; for example "<a x='>'/>" is accepted because '>' may stand in an
    // attribute value while '<' may not.
    EXPECT_TRUE(XmlDocument::Parse(text)) << text;
  }
}

}  // namespace
}  // namespace velamen
