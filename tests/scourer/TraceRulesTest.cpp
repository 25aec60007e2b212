// Reading the engine's data file: patterns, folder expressions and the
// refusal of anything the engine could misread.

#include <gtest/gtest.h>

#include "suite/scourer/FolderExpression.h"
#include "suite/scourer/TraceRules.h"
#include "suite/scourer/WildcardMatch.h"
#include "tests/scourer/EngineFixture.h"
#include "xml/XmlDocument.h"

namespace velamen::test {
namespace {

using namespace scourer;

TEST(WildcardMatchTest, PatternsCoverTheWholeNameWithoutRegardToCase) {
  struct Case {
    const wchar_t* pattern;
    const wchar_t* name;
    bool matches;
  };
  const Case kCases[] = {
      {L"*", L"anything.db", true},
      {L"thumbcache_*.db", L"THUMBCACHE_256.DB", true},
      {L"thumbcache_*.db", L"thumbcache_256.db-wal", false},
      {L"Cookies", L"Cookies-journal", false},
      {L"Session_*", L"Session_", true},
      {L"a?c", L"abc", true},
      {L"a?c", L"ac", false},
      {L"*.jsonlz4", L"recovery.jsonlz4.tmp", false},
      {L"*a*b*c", L"xaybzc", true},
      // Many stars against a long near-miss stays quick.
      {L"*a*a*a*a*a*a*a*a*b", L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
  };
  for (const Case& one : kCases) {
    EXPECT_EQ(MatchesWildcard(one.pattern, one.name), one.matches)
        << std::string(one.pattern, one.pattern + wcslen(one.pattern));
  }
}

std::optional<TraceRules> Read(const char* xml, std::wstring* error) {
  const std::optional<XmlDocument> document = XmlDocument::Parse(xml);
  if (!document) return std::nullopt;
  return ReadTraceRules(*document, error);
}

TEST(TraceRulesTest, ReadsCategoriesApplicationsAndRules) {
  std::wstring error;
  const std::optional<TraceRules> rules = Read(
      R"(<scourer><category name="b"><application id="x" name="X" programs="x.exe;xw.exe">
           <files folder="{LocalAppData}\X\*\Cache" names="*;a?" subfolders="1"/>
           <registry key="HKEY_CURRENT_USER\Software\X" values="Recent*"/>
           <clipboard/></application></category>
         <category name="r" registry="1"><application id="y"/></category></scourer>)",
      &error);
  ASSERT_TRUE(rules);
  ASSERT_EQ(rules->categories.size(), 2u);
  const ApplicationRules& x = rules->categories[0].applications.at(0);
  EXPECT_EQ(x.programs, (std::vector<std::wstring>{L"x.exe", L"xw.exe"}));
  ASSERT_EQ(x.files.size(), 1u);
  EXPECT_EQ(x.files[0].names, (std::vector<std::wstring>{L"*", L"a?"}));
  EXPECT_TRUE(x.files[0].subfolders);
  ASSERT_EQ(x.registry.size(), 1u);
  EXPECT_FALSE(x.registry[0].subkeys);
  EXPECT_TRUE(x.clipboard);
  EXPECT_TRUE(rules->categories[1].registryOnly);
}

TEST(TraceRulesTest, RefusesWhatCouldBeMisreadWithTheReason) {
  struct Case {
    const char* xml;
    const wchar_t* reasonHolds;
  };
  const Case kCases[] = {
      {R"(<rules/>)", L"root"},
      {R"(<scourer><category><app id="a"/></category></scourer>)", L"<app>"},
      {R"(<scourer><category><application name="a"/></category></scourer>)", L"no id"},
      {R"(<scourer><category><application id="a"/><application id="A"/></category></scourer>)", L"twice"},
      {R"(<scourer><category><application id="a" colour="red"/></category></scourer>)", L"colour"},
      {R"(<scourer><category><application id="a"><files folder="C:\Users\x" names="*"/></application></category></scourer>)",
       L"{known folder}"},
      {R"(<scourer><category><application id="a"><files folder="{LocalAppData}\..\x" names="*"/></application></category></scourer>)",
       L"component 1"},
      {R"(<scourer><category><application id="a"><files folder="{Desktop}" names="*"/></application></category></scourer>)",
       L"Desktop"},
      {R"(<scourer><category><application id="a"><files folder="%A%%B%" names="*"/></application></category></scourer>)",
       L"%variable%"},
      {R"(<scourer><category><application id="a"><files folder="{Profile}\x" names="a\b"/></application></category></scourer>)",
       L"separator"},
      {R"(<scourer><category><application id="a"><files folder="{Profile}\x"/></application></category></scourer>)",
       L"no names"},
      {R"(<scourer><category><application id="a"><files folder="{Profile}\x" names="*" subfolders="yes"/></application></category></scourer>)",
       L"0 or 1"},
      {R"(<scourer><category><application id="a"><registry key="HKCR\x" values="*"/></application></category></scourer>)",
       L"HKCR"},
      {R"(<scourer><category registry="1"><application id="a"><clipboard/></application></category></scourer>)",
       L"other traces"},
  };
  for (const Case& one : kCases) {
    std::wstring error;
    EXPECT_FALSE(Read(one.xml, &error)) << one.xml;
    EXPECT_NE(error.find(one.reasonHolds), std::wstring::npos) << one.xml;
  }
}

TEST(FolderExpressionTest, AnchorsExpandOnlyToAbsoluteLocalFolders) {
  FakeEnvironment environment;
  environment.folders[L"LocalAppData"] = L"C:\\Users\\u\\AppData\\Local\\";
  environment.variables[L"RELATIVE"] = L"AppData\\Local";
  environment.variables[L"SHARE"] = L"\\\\server\\share";
  environment.variables[L"ROOT"] = L"D:\\";
  struct Case {
    const wchar_t* expression;
    const wchar_t* anchor;
  };
  const Case kCases[] = {
      {L"{LocalAppData}\\x", L"C:\\Users\\u\\AppData\\Local"},
      {L"%ROOT%\\x", L"D:"},
      {L"%RELATIVE%\\x", L""},
      {L"%SHARE%\\x", L""},
      {L"%UNSET%\\x", L""},
  };
  for (const Case& one : kCases) {
    std::wstring reason;
    const std::optional<FolderExpression> expression = ParseFolderExpression(one.expression, &reason);
    ASSERT_TRUE(expression);
    EXPECT_EQ(ExpandAnchor(*expression, environment), one.anchor);
  }
}

}  // namespace
}  // namespace velamen::test
