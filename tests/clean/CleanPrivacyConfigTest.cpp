// Reading the privacy items file: trace-clean items by position, their
// attributes in document order, and the file-protection types.

#include <gtest/gtest.h>

#include "clean/CleanPrivacyConfig.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SuiteImage.h"

namespace velamen::test {
namespace {

// A parse failure is reported as a test failure, and an empty config is returned so later size
// checks fail instead of crashing.
CleanPrivacyConfig Read(const char* xml) {
  const std::optional<XmlDocument> document = XmlDocument::Parse(xml);
  EXPECT_TRUE(document) << xml;
  return document ? ReadCleanPrivacyConfig(*document) : CleanPrivacyConfig{};
}

// Ids come from position in the section, counting from 20. Element names match in any case. The
// group element still takes a position (21), while the XML comment takes none: item a is 20, ITEM
// b is 22 and Item c is 23.
TEST(CleanPrivacyConfigTest, ItemIdsCountEveryChildOfTheSection) {
  const CleanPrivacyConfig config = Read(
      R"(<pivacyitems><traceclean>
           <item id="a"/><group/><ITEM id="b"/><!-- not a child --><Item id="c"/>
         </traceclean></pivacyitems>)");
  ASSERT_EQ(config.traceCleanItems.size(), 3u);
  EXPECT_EQ(config.traceCleanItems[0].id, 20);
  EXPECT_EQ(config.traceCleanItems[1].id, 22);
  EXPECT_EQ(config.traceCleanItems[2].id, 23);
  // The id attribute fills categoryId; the numeric id stays positional.
  EXPECT_EQ(config.traceCleanItems[2].categoryId, L"c");
}

// Attribute names match in any case. Attributes are applied in document order, so a repeated one
// wins at its last occurrence: ID="chrome2" overrides id="chrome". Unknown attributes such as
// colour are ignored.
TEST(CleanPrivacyConfigTest, AttributesSetTheirFieldsInDocumentOrder) {
  const CleanPrivacyConfig config = Read(
      R"(<pivacyitems><traceclean>
           <item NAME="Chrome" FullName="Chrome traces" Icon="IDR_ICON_BROWSR_CHROME" softid="chrome"
                 id="chrome" ID="chrome2" colour="red"/>
         </traceclean></pivacyitems>)");
  ASSERT_EQ(config.traceCleanItems.size(), 1u);
  const TraceCleanItemSettings& item = config.traceCleanItems[0];
  EXPECT_EQ(item.name, L"Chrome");
  EXPECT_EQ(item.fullName, L"Chrome traces");
  EXPECT_EQ(item.icon, L"IDR_ICON_BROWSR_CHROME");
  EXPECT_EQ(item.softId, L"chrome");
  EXPECT_EQ(item.categoryId, L"chrome2");
}

// Only the value "1" checks, any other value (even empty) unchecks, and a missing attribute
// checks. With repeated attributes the last one decides. defaultChecked and checked start out
// equal.
TEST(CleanPrivacyConfigTest, DefcheckOneChecksAnyOtherValueUnchecksAbsenceChecks) {
  struct Case {
    const char* attribute;
    bool checked;
  };
  const Case kCases[] = {
      {R"(defcheck="1")", true}, {R"(defcheck="0")", false},   {R"(defcheck="yes")", false},
      {R"(defcheck="")", false}, {R"(DEFCHECK="1")", true},    {"", true},
      {R"(defcheck="1" DefCheck="0")", false},
  };
  for (const Case& one : kCases) {
    const std::string xml = std::string("<pivacyitems><traceclean><item id=\"x\" ") + one.attribute +
                            "/></traceclean></pivacyitems>";
    const CleanPrivacyConfig config = Read(xml.c_str());
    ASSERT_EQ(config.traceCleanItems.size(), 1u) << xml;
    EXPECT_EQ(config.traceCleanItems[0].defaultChecked, one.checked) << xml;
    EXPECT_EQ(config.traceCleanItems[0].checked, one.checked) << xml;
  }
}

// An item that sits outside the traceclean section does not become a trace-clean item.
TEST(CleanPrivacyConfigTest, AMissingSectionGivesNoItems) {
  EXPECT_TRUE(Read("<pivacyitems><fileprotecttype><item name=\"x\"/></fileprotecttype></pivacyitems>")
                  .traceCleanItems.empty());
}

// The file is read from sentinel\CleanPrivacy.xml under the suite folder. A missing or unclosed
// document gives nullopt, and only the well-formed one yields a config.
TEST(CleanPrivacyConfigTest, MissingOrMalformedFileGivesNothing) {
  ScratchFolder suite;
  EXPECT_FALSE(LoadCleanPrivacyConfig(suite.path().wstring()));
  suite.WriteFile(L"sentinel\\CleanPrivacy.xml", "<pivacyitems><traceclean><item id=\"a\"></traceclean>");
  EXPECT_FALSE(LoadCleanPrivacyConfig(suite.path().wstring()));
  suite.WriteFile(L"sentinel\\CleanPrivacy.xml", "<pivacyitems><traceclean><item id=\"a\"/></traceclean></pivacyitems>");
  const std::optional<CleanPrivacyConfig> config = LoadCleanPrivacyConfig(suite.path().wstring());
  ASSERT_TRUE(config);
  EXPECT_EQ(config->traceCleanItems.size(), 1u);
}

// Checks the file shipped in the suite image. Every item needs a name, a category id and an icon,
// and every child of the protect-rule section needs a datapath, with at least one rule present.
TEST(CleanPrivacyConfigTest, TheShippedFileListsCategoriesAndRules) {
  const std::optional<CleanPrivacyConfig> config = LoadCleanPrivacyConfig(SuiteImageFolder());
  ASSERT_TRUE(config);
  ASSERT_FALSE(config->traceCleanItems.empty());
  for (const TraceCleanItemSettings& item : config->traceCleanItems) {
    EXPECT_FALSE(item.name.empty());
    EXPECT_FALSE(item.categoryId.empty());
    EXPECT_FALSE(item.icon.empty());
  }
  const std::optional<XmlDocument> document = XmlDocument::Load(CleanPrivacyConfigPath(SuiteImageFolder()));
  ASSERT_TRUE(document);
  int rules = 0;
  for (XmlElement rule : document->Find(L"pivacyitems/fileprotectrule").Children()) {
    EXPECT_TRUE(rule.Attribute(L"datapath")) << "rule " << rules;
    ++rules;
  }
  EXPECT_GT(rules, 0);
}

}  // namespace
}  // namespace velamen::test
