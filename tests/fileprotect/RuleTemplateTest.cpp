/*
 * Checks how protection rule templates are read from the privacy XML and expanded into protected
 * paths and trusted programs. ScratchMachine answers path macros: the roaming application-data
 * folder points into a scratch folder, environment text is returned unchanged and registry
 * references resolve through a map the fixture fills. TemplateExpansionTest builds a vendor
 * profile tree with ordinary profiles, a profile a template excludes, a linked folder, a loose
 * file and a program folder, runs PrepareTemplate on a template and compares the paths it
 * produces. Wildcard name matching and the "||" splitting used by exclusions are checked directly.
 */
#include "fileprotect/RuleTemplate.h"

#include <gtest/gtest.h>

#include <map>

#include "fileprotect/TemplateExpansion.h"
#include "tests/clean/TestLinks.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

// The CSIDL_APPDATA folder id; ScratchMachine answers only this id, so other folder macros expand
// to an empty path.
constexpr int kRoamingAppData = 26;

// The machine a template expands on: roaming application data and the
// registry references lie in a scratch folder.
class ScratchMachine final : public PathMacroEnvironment {
 public:
  explicit ScratchMachine(std::wstring roaming) : roaming_(std::move(roaming)) {}
  std::wstring SuiteFolder() const override { return L"C:\\Suite"; }
  std::wstring SpecialFolderPath(int folderId) const override {
    return folderId == kRoamingAppData ? roaming_ : std::wstring();
  }
  std::wstring ExpandEnvironment(const std::wstring& text) const override { return text; }
  // An unknown reference gives an empty path, which the cases use for names that expand to
  // nothing.
  std::wstring ResolveRegistryReference(const std::wstring& reference) const override {
    const auto found = references.find(reference);
    return found == references.end() ? std::wstring() : found->second;
  }
  std::map<std::wstring, std::wstring> references;

 private:
  std::wstring roaming_;
};

// A parse failure is recorded as a test failure and gives no templates, so the test goes on to its
// count check.
std::vector<ProtectRuleTemplate> TemplatesOf(std::string_view xml) {
  const std::optional<XmlDocument> document = XmlDocument::Parse(xml);
  EXPECT_TRUE(document.has_value());
  return document ? ReadRuleTemplates(*document) : std::vector<ProtectRuleTemplate>();
}

// Element and attribute names match without regard to case, unknown attributes and children that
// are not app elements are ignored, and "||" in ExcludeDir is kept as written when the template is
// read.
TEST(RuleTemplateTest, ItemsAndAppsAreReadWhateverTheCaseOfTheirNames) {
  const std::vector<ProtectRuleTemplate> templates = TemplatesOf(
      R"(<pivacyitems><fileprotectrule>
            <ITEM Name="mail" DATAPATH="CSIDL_APPDATA\Mail" addpath="*\store.db" ExcludeDir="a||b" other="x">
              <App path="HKLM\Software\Mail||Path" EXE="mail.exe"/><note/><app exe="helper.exe"/>
            </ITEM>
            <rule name="not an item"/>
            <item/>
          </fileprotectrule></pivacyitems>)");
  ASSERT_EQ(2u, templates.size()) << "an item without attributes still counts; other children do not";
  const ProtectRuleTemplate& mail = templates[0];
  EXPECT_EQ(L"mail", mail.name);
  EXPECT_EQ(L"CSIDL_APPDATA\\Mail", mail.dataPath);
  EXPECT_EQ(L"*\\store.db", mail.addPath);
  EXPECT_EQ(L"a||b", mail.excludeDir);
  ASSERT_EQ(2u, mail.apps.size());
  EXPECT_EQ(L"HKLM\\Software\\Mail||Path", mail.apps[0].path);
  EXPECT_EQ(L"mail.exe", mail.apps[0].exe);
  EXPECT_EQ(L"", mail.apps[1].path);
  EXPECT_EQ(L"", templates[1].name);

  // A document without a fileprotectrule section gives no templates.
  EXPECT_TRUE(TemplatesOf("<pivacyitems><traceclean/></pivacyitems>").empty());
}

// Only item elements count, and a missing name reads as empty.
TEST(RuleTemplateTest, FileTypesAreTheItemsOfTheirSectionWhateverTheCaseOfTheirNames) {
  const std::optional<XmlDocument> document = XmlDocument::Parse(
      R"(<pivacyitems><fileprotecttype>
           <item name="文档" fileext=".DOC;.docx"/><other name="x"/><item FileExt=".db"/>
         </fileprotecttype></pivacyitems>)");
  ASSERT_TRUE(document);
  const std::vector<FileTypeName> types = ReadFileTypeNames(*document);
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[0].name, L"文档");
  EXPECT_EQ(types[0].fileExt, L".DOC;.docx");
  EXPECT_EQ(types[1].name, L"");
  EXPECT_EQ(types[1].fileExt, L".db");
}

// Reads the XML shipped in the suite image: it must name at least one file type, and every type
// must list extensions.
TEST(RuleTemplateTest, TheShippedFileNamesFileTypes) {
  const std::optional<XmlDocument> shipped =
      XmlDocument::Load(test::SuiteImageFolder() + L"\\sentinel\\CleanPrivacy.xml");
  ASSERT_TRUE(shipped);
  for (const FileTypeName& type : ReadFileTypeNames(*shipped)) EXPECT_FALSE(type.fileExt.empty()) << type.name;
  EXPECT_FALSE(ReadFileTypeNames(*shipped).empty());
}

// Matching covers the whole name: "Profile*" does not match "System Profile", "?" needs exactly
// one character, "*" may match nothing, and an empty pattern matches no name.
TEST(RuleTemplateTest, ExclusionPatternsMatchWholeNamesWithoutRegardToCase) {
  const struct {
    const wchar_t* name;
    const wchar_t* pattern;
    bool matches;
  } cases[] = {
      {L"Guest Profile", L"guest profile", true},
      {L"Profile 1", L"Profile *", true},
      {L"Profile", L"Profile*", true},
      {L"System Profile", L"Profile*", false},
      {L"abc", L"a?c", true},
      {L"ac", L"a?c", false},
      {L"aXbXc", L"a*b*c", true},
      {L"aXbX", L"a*b*c", false},
      {L"Default", L"*", true},
      {L"Default", L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.matches, NameMatchesPattern(c.name, c.pattern)) << c.name << L" ~ " << c.pattern;

  // Empty pieces between separators are dropped, while the space inside "b c" is kept.
  EXPECT_EQ((std::vector<std::wstring>{L"a", L"b c"}), SplitDroppingEmpty(L"||a||||b c||", L"||"));
  EXPECT_TRUE(SplitDroppingEmpty(L"||", L"||").empty());
}

// A roaming folder with a vendor's profiles: two ordinary ones, one the
// template excludes, one that is a link to elsewhere, and a file.
class TemplateExpansionTest : public ::testing::Test {
 protected:
  // Writes data.db into alpha, beta and Crash Reports, notes.txt directly under Profiles, a
  // data.db outside the roaming folder and the vendor program, then links Profiles\linked to the
  // outside folder.
  void SetUp() override {
    for (const wchar_t* file : {L"Roaming\\Vendor\\Profiles\\alpha\\data.db", L"Roaming\\Vendor\\Profiles\\beta\\data.db",
                                L"Roaming\\Vendor\\Profiles\\Crash Reports\\data.db", L"Roaming\\Vendor\\Profiles\\notes.txt",
                                L"Elsewhere\\data.db", L"Programs\\Vendor\\vendor.exe"}) {
      folder_.WriteFile(file, "x");
    }
    linked_ = links_.LinkFolder(Roaming(L"Vendor\\Profiles\\linked"), folder_.Child(L"Elsewhere")) !=
              test::LinkKind::kNone;
    // Both references resolve, but only the Vendor folder exists on disk.
    machine_.references[L"HKLM\\Software\\Vendor||Path"] = folder_.Child(L"Programs\\Vendor");
    machine_.references[L"HKLM\\Software\\Gone||Path"] = folder_.Child(L"Programs\\Gone");
  }

  std::wstring Roaming(const std::wstring& relative) const { return folder_.Child(L"Roaming\\" + relative); }

  // PrepareTemplate fills the template in place; working on a copy leaves the caller's template as
  // it was.
  ProtectRuleTemplate Prepared(ProtectRuleTemplate rule) const {
    PrepareTemplate(rule, machine_);
    return rule;
  }

  test::ScratchFolder folder_;
  test::TestLinks links_;  // removed before the folder that holds them
  bool linked_ = false;
  // Members are built in declaration order, so folder_ exists before its Child gives the roaming
  // path here.
  ScratchMachine machine_{folder_.Child(L"Roaming")};
};

// Of the entries under Profiles, Crash Reports is excluded by "crash*" without regard to case,
// linked is skipped as a link and notes.txt is a file, leaving alpha and beta; "Default" excludes
// nothing because no such profile exists.
TEST_F(TemplateExpansionTest, EveryProfileButLinksAndExcludedNamesIsProtected) {
  ASSERT_TRUE(linked_) << "no link could be made here";
  ProtectRuleTemplate rule;
  rule.dataPath = L"CSIDL_APPDATA";
  rule.addPath = L"Vendor\\Profiles\\*\\data.db";
  rule.excludeDir = L"crash*||Default";
  rule = Prepared(rule);
  // Exclusions are split on "||" into patterns in their written order.
  EXPECT_EQ((std::vector<std::wstring>{L"crash*", L"Default"}), rule.exclusionPatterns);
  std::vector<std::wstring> paths = rule.protectedPaths;
  // Sorted because the test does not fix the order of expansion.
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ((std::vector<std::wstring>{Roaming(L"Vendor\\Profiles\\alpha\\data.db"),
                                       Roaming(L"Vendor\\Profiles\\beta\\data.db")}),
            paths);
}

// The macro at the start of dataPath becomes the roaming folder and addPath is appended beneath
// it; expected paths are relative to the roaming folder, and both sides are sorted before
// comparing.
TEST_F(TemplateExpansionTest, WhatABaseAndItsWildcardsRegister) {
  const struct {
    const wchar_t* dataPath;
    const wchar_t* addPath;
    const wchar_t* excludeDir;
    std::vector<std::wstring> expected;  // relative to the roaming folder
  } cases[] = {
      // "||" alone excludes nothing.
      {L"CSIDL_APPDATA\\Vendor\\Profiles", L"*\\data.db", L"||",
       {L"Vendor\\Profiles\\Crash Reports\\data.db", L"Vendor\\Profiles\\alpha\\data.db",
        L"Vendor\\Profiles\\beta\\data.db"}},
      // A path that does not exist yet is still protected...
      {L"CSIDL_APPDATA\\Vendor", L"Profiles\\alpha\\future.db", L"", {L"Vendor\\Profiles\\alpha\\future.db"}},
      // ...but a "*" registers only what exists, files and folders alike.
      {L"CSIDL_APPDATA\\Vendor\\Profiles", L"*\\data*", L"Crash*",
       {L"Vendor\\Profiles\\alpha\\data.db", L"Vendor\\Profiles\\beta\\data.db"}},
      {L"CSIDL_APPDATA\\Vendor\\Profiles", L"b*", L"", {L"Vendor\\Profiles\\beta"}},
      // A missing base registers nothing, unless the wildcard is in it.
      {L"CSIDL_APPDATA\\Missing", L"x.db", L"", {}},
      {L"CSIDL_APPDATA\\Vendor\\*\\data.db", L"", L"", {L"Vendor\\Profiles\\data.db"}},
      {L"CSIDL_APPDATA\\Missing\\*\\data.db", L"", L"", {}},
      {L"CSIDL_APPDATA\\Vendor\\Profiles\\*\\data.db", L"", L"beta",
       {L"Vendor\\Profiles\\Crash Reports\\data.db", L"Vendor\\Profiles\\alpha\\data.db"}},
      // Names that expand to nothing protect nothing.
      {L"HKLM\\Software\\Unknown||Path", L"x", L"", {}},
      {L"CSIDL_APPDATA\\Vendor\\Profiles", L"", L"", {L"Vendor\\Profiles"}},
  };
  for (const auto& c : cases) {
    ProtectRuleTemplate rule;
    rule.dataPath = c.dataPath;
    rule.addPath = c.addPath;
    rule.excludeDir = c.excludeDir;
    std::vector<std::wstring> paths = Prepared(rule).protectedPaths;
    std::sort(paths.begin(), paths.end());
    std::vector<std::wstring> expected;
    for (const std::wstring& relative : c.expected) expected.push_back(Roaming(relative));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, paths) << c.dataPath << L" + " << c.addPath;
  }
}

// "Gone" resolves to a folder that was never created and "Unknown" to nothing, so only the two
// Vendor entries are trusted, in template order; helper.exe is trusted although the file itself
// does not exist.
TEST_F(TemplateExpansionTest, OnlyProgramsWhoseFolderExistsAreTrusted) {
  ProtectRuleTemplate rule;
  rule.dataPath = L"CSIDL_APPDATA\\Vendor";
  rule.apps = {{L"HKLM\\Software\\Vendor||Path", L"vendor.exe"},
               {L"HKLM\\Software\\Gone||Path", L"gone.exe"},
               {L"HKLM\\Software\\Unknown||Path", L"unknown.exe"},
               {L"HKLM\\Software\\Vendor||Path", L"helper.exe"}};
  EXPECT_EQ((std::vector<std::wstring>{folder_.Child(L"Programs\\Vendor\\vendor.exe"),
                                       folder_.Child(L"Programs\\Vendor\\helper.exe")}),
            Prepared(rule).trustedPrograms);
}

}  // namespace
}  // namespace velamen
