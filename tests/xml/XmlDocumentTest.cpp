/*
 * Checks XmlDocument, which parses bytes into a tree read through light XmlElement handles. Parse
 * returns an optional that is empty for malformed input; Root, Find and an element's FindPath,
 * Children, NextSibling, Attribute and Text then walk the tree. A handle that names no element
 * tests false and answers every query with an empty value, so lookups can be chained without
 * checks. The first test walks a file shaped like the suite's privacy items; the rest pin path
 * rules, character data, attribute normalisation, prolog skipping, unexpanded DTD entities, the
 * depth limit and duplicate attributes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/XmlDocument.h"

namespace velamen {
namespace {

// The shape of the suite's privacy items file.
constexpr char kPrivacyItems[] = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- privacy items -->
<pivacyitems version="2">
  <traceclean>
    <item name="Browser &amp; cache" fullname="Browser cache" id="101" defcheck="0" softid="s1"/>
    <group name="not an item"/>
    <ITEM id="102" Name="Office"></ITEM>
  </traceclean>
  <fileprotecttype>
    <item name="Documents" fileext=".doc;.DOCX;;.pdf"/>
  </fileprotecttype>
  <fileprotectrule>
    <item name="Mail" datapath="%APPDATA%" addpath="Vendor\Profiles\*\data.db" excludedir="a*||b?">
      <app path="%ProgramFiles%\Vendor" exe="mail.exe"/>
      <other/>
      <App path="x" exe="y.exe"/>
    </item>
  </fileprotectrule>
</pivacyitems>
)";

// Copies child element names in document order; an empty handle yields none.
std::vector<std::wstring> ChildNames(XmlElement element) {
  std::vector<std::wstring> names;
  for (XmlElement child : element.Children()) names.emplace_back(child.Name());
  return names;
}

// Attribute names and decoded values in the order they were written.
std::vector<std::pair<std::wstring, std::wstring>> AttributePairs(XmlElement element) {
  std::vector<std::pair<std::wstring, std::wstring>> pairs;
  for (const XmlAttribute& attribute : element.Attributes()) pairs.emplace_back(attribute.name, attribute.value);
  return pairs;
}

TEST(XmlDocumentTest, WalksThePrivacyItemsFileAsItsReadersDo) {
  const auto document = XmlDocument::Parse(kPrivacyItems);
  ASSERT_TRUE(document);
  EXPECT_EQ(L"pivacyitems", document->Root().Name());

  // A path's first segment names the root itself.
  const XmlElement traceclean = document->Find(L"pivacyitems/traceclean");
  ASSERT_TRUE(traceclean);
  // Children lists elements in order, keeping each name's case as written.
  EXPECT_EQ((std::vector<std::wstring>{L"item", L"group", L"ITEM"}), ChildNames(traceclean));
  // Ids count every child, items or not: 20 and 22.
  std::vector<int> itemIds;
  int id = 20;
  for (XmlElement child : traceclean.Children()) {
    // kIgnore lets ITEM match too; group is skipped but still advances the counter.
    if (child.NameIs(L"item", XmlCase::kIgnore)) itemIds.push_back(id);
    ++id;
  }
  EXPECT_EQ((std::vector<int>{20, 22}), itemIds);

  const XmlElement first = traceclean.FirstChild();
  // The &amp; in the source comes back as one ampersand.
  EXPECT_EQ((std::vector<std::pair<std::wstring, std::wstring>>{{L"name", L"Browser & cache"},
                                                                {L"fullname", L"Browser cache"},
                                                                {L"id", L"101"},
                                                                {L"defcheck", L"0"},
                                                                {L"softid", L"s1"}}),
            AttributePairs(first));
  const XmlElement third = first.NextSibling().NextSibling();
  // Attribute is case-sensitive by default, so Name on ITEM is not found under name; kIgnore finds
  // it.
  EXPECT_EQ(std::nullopt, third.Attribute(L"name"));
  EXPECT_EQ(L"Office", third.Attribute(L"name", XmlCase::kIgnore));
  // Past the last child, NextSibling gives an empty handle.
  EXPECT_FALSE(third.NextSibling());

  const XmlElement rule = document->Find(L"pivacyitems/fileprotectrule/item");
  // Backslashes and asterisks in values are kept literally.
  EXPECT_EQ(L"Vendor\\Profiles\\*\\data.db", rule.Attribute(L"addpath"));
  std::vector<std::wstring> apps;
  for (XmlElement child : rule.Children()) {
    // The element named other is skipped; the dereference is reached only for app and App, and
    // both carry exe.
    if (child.NameIs(L"app", XmlCase::kIgnore)) apps.emplace_back(*child.Attribute(L"exe"));
  }
  EXPECT_EQ((std::vector<std::wstring>{L"mail.exe", L"y.exe"}), apps);
  // Empty entries between semicolons survive untouched.
  EXPECT_EQ(L".doc;.DOCX;;.pdf", document->Find(L"pivacyitems/fileprotecttype/item").Attribute(L"fileext"));
}

TEST(XmlDocumentTest, PathsStartAtTheRootNameAndTakeTheFirstMatch) {
  const auto document = XmlDocument::Parse("<a><b id='1'><c/></b><b id='2'><d/></b><B id='3'/></a>");
  ASSERT_TRUE(document);
  // A path of just the root name returns the root.
  EXPECT_EQ(document->Root(), document->Find(L"a"));
  EXPECT_EQ(L"1", document->Find(L"a/b").Attribute(L"id"));
  EXPECT_TRUE(document->Find(L"a/b/c"));
  // No backtracking: the first b has no d.
  EXPECT_FALSE(document->Find(L"a/b/d"));
  // Segments match case-sensitively, so a/B passes over both b elements to the third child.
  EXPECT_EQ(L"3", document->Find(L"a/B").Attribute(L"id"));
  // FindPath starts below the element it is called on, so its path leaves out that element's own
  // name.
  EXPECT_EQ(document->Find(L"a/b/c"), document->Root().FindPath(L"b/c"));
  // Empty paths, wrong or wrongly cased root names, any leading, trailing or doubled slash, and a
  // name missing at any depth all give an empty handle.
  for (const wchar_t* missing : {L"", L"b", L"A", L"a/", L"/a", L"a//b", L"a/b/", L"a/x", L"a/b/c/x"}) {
    EXPECT_FALSE(document->Find(missing)) << missing;
  }
  // Queries on no element answer empty instead of failing.
  const XmlElement none = document->Find(L"a/x");
  EXPECT_EQ(L"", none.Name());
  EXPECT_TRUE(none.Attributes().empty());
  EXPECT_EQ(L"", none.Text());
  EXPECT_FALSE(none.FirstChild());
  EXPECT_FALSE(none.FindPath(L"b"));
  EXPECT_TRUE(ChildNames(none).empty());
}

TEST(XmlDocumentTest, TextJoinsTheElementsOwnCharacterData) {
  const auto document =
      XmlDocument::Parse("<r>one <b>inner</b>two<!-- skipped --><?pi skipped?><![CDATA[<&amp;>]]>\r\nthree\rfour</r>");
  ASSERT_TRUE(document);
  // Text joins only the element's own character data: the child's text, the comment and the
  // instruction drop out, the CDATA section is kept verbatim without decoding &amp;, and both CR
  // LF and a lone CR become LF.
  EXPECT_EQ(L"one two<&amp;>\nthree\nfour", document->Root().Text());
  EXPECT_EQ(L"inner", document->Find(L"r/b").Text());
  // A self-closing element has empty text.
  EXPECT_EQ(L"", XmlDocument::Parse("<r/>")->Root().Text());
}

TEST(XmlDocumentTest, AttributeValuesAreNormalisedAsXmlSays) {
  const auto document =
      XmlDocument::Parse("<r a='x\ty\r\nz\nw' b=\"it's\" c='say \"hi\"' d='&#9;&#10;&#13;' e=''  f = \"1\" />");
  ASSERT_TRUE(document);
  const XmlElement root = document->Root();
  // Each tab, LF and CR LF pair in a literal value becomes one space: x, tab, y, CR LF, z, LF, w
  // gives x y z w.
  EXPECT_EQ(L"x y z w", root.Attribute(L"a"));
  // Either quote may delimit a value, with the other quote appearing inside it.
  EXPECT_EQ(L"it's", root.Attribute(L"b"));
  EXPECT_EQ(L"say \"hi\"", root.Attribute(L"c"));
  // Characters written as references are kept as they are.
  EXPECT_EQ(L"\t\n\r", root.Attribute(L"d"));
  EXPECT_EQ(L"", root.Attribute(L"e"));
  // Whitespace around the equals sign is allowed.
  EXPECT_EQ(L"1", root.Attribute(L"f"));
}

TEST(XmlDocumentTest, PrologAndEpilogueMayHoldCommentsInstructionsAndADoctype) {
  // The internal subset holds ]> inside a quoted entity value and inside a comment, and > inside
  // an attribute default, so the doctype must not be taken to end at any of them; comments,
  // instructions and blank lines may come before and after the root.
  const auto document = XmlDocument::Parse(
      "<?xml version=\"1.0\"?>\n<?xml-stylesheet href=\"a>b\"?>\n<!-- c -->\n"
      "<!DOCTYPE r SYSTEM \"r.dtd\" [\n  <!ENTITY x \"]>\">\n  <!-- ]> -->\n  <!ATTLIST r a CDATA '>'>\n]>\n"
      "<!-- after --><r>ok</r>\n<!-- end --><?end?>\n\n");
  ASSERT_TRUE(document);
  EXPECT_EQ(L"ok", document->Root().Text());
}

TEST(XmlDocumentTest, EntitiesADoctypeDeclaresAreNeverExpanded) {
  // Neither an expansion bomb nor an external file can be reached through
  // the reader: declared entities stay unknown, so using one is malformed.
  const std::string laughs =
      "<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
      "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">]>";
  // The same prologue with only &amp; parses, so the DOCTYPE itself is accepted and only the use
  // of a declared entity is refused.
  EXPECT_FALSE(XmlDocument::Parse(laughs + "<lolz>&lol2;</lolz>"));
  EXPECT_TRUE(XmlDocument::Parse(laughs + "<lolz>&amp;</lolz>"));
  EXPECT_FALSE(XmlDocument::Parse("<!DOCTYPE r [<!ENTITY ext SYSTEM \"file:///C:/windows/win.ini\">]><r>&ext;</r>"));
}

TEST(XmlDocumentTest, NestingUpToTheDepthLimitParsesAndDeeperIsMalformed) {
  // Builds depth opening tags followed by as many closing tags.
  const auto nested = [](size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += "<e>";
    for (size_t i = 0; i < depth; ++i) text += "</e>";
    return text;
  };
  // Exactly kMaxDepth levels parse, and a path of kMaxDepth segments reaches the innermost.
  const auto deepest = XmlDocument::Parse(nested(XmlDocument::kMaxDepth));
  ASSERT_TRUE(deepest);
  std::wstring path = L"e";
  for (size_t i = 1; i < XmlDocument::kMaxDepth; ++i) path += L"/e";
  EXPECT_TRUE(deepest->Find(path));
  EXPECT_FALSE(XmlDocument::Parse(nested(XmlDocument::kMaxDepth + 1)));
  // Also when the deepest element is empty, and far beyond the limit.
  EXPECT_FALSE(XmlDocument::Parse(nested(XmlDocument::kMaxDepth).insert(XmlDocument::kMaxDepth * 3, "<x/>")));
  EXPECT_FALSE(XmlDocument::Parse(nested(1'000'000)));
}

TEST(XmlDocumentTest, ManyAttributesAreCheckedForDuplicatesToo) {
  std::string attributes;
  // Builds a0='0' through a999='999'; all thousand must parse in order, and one more a500 at the
  // end must make the document malformed.
  for (int i = 0; i < 1000; ++i) attributes += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
  const auto document = XmlDocument::Parse("<r" + attributes + "/>");
  ASSERT_TRUE(document);
  ASSERT_EQ(1000u, document->Root().Attributes().size());
  EXPECT_EQ(L"a999", document->Root().Attributes()[999].name);
  EXPECT_FALSE(XmlDocument::Parse("<r" + attributes + " a500='again'/>"));
}

}  // namespace
}  // namespace velamen
