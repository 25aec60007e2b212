// Reading the engine's data file: patterns, folder expressions and the
// refusal of anything the engine could misread.

#include <gtest/gtest.h>

#include "suite/scourer/FolderExpression.h"
#include "suite/scourer/TraceRules.h"
#include "suite/scourer/WildcardMatch.h"
#include "tests/scourer/EngineFixture.h"
#include "tests/support/ScratchFolder.h"

namespace velamen::test {
namespace {

using namespace scourer;

// A pattern must cover the whole name. "*" also matches nothing ("Session_*" against "Session_"),
// "?" matches exactly one character, and a trailing suffix such as "-wal" or ".tmp" defeats the
// match.
TEST(WildcardMatchTest, PatternsCoverTheWholeNameWithoutRegardToCase) {
  struct Case {
    const wchar_t* pattern;
    const wchar_t* name;
    bool matches;
  };
  // The last case has 72 'a's and no 'b'. It carries no timing check of its own, so it relies on
  // the test run finishing.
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
    // On a mismatch the pattern is shown, narrowed to char.
    EXPECT_EQ(MatchesWildcard(one.pattern, one.name), one.matches)
        << std::string(one.pattern, one.pattern + wcslen(one.pattern));
  }
}

TEST(TraceRulesTest, ReadsCategoriesApplicationsAndRules) {
  std::wstring error;
  // The text mixes LF and CRLF line ends, a ';' comment line and a blank line. Programs split on
  // ';' with spaces trimmed. A files rule is folder | ';'-separated patterns | optional
  // "subfolders". The second category has no name, and application y has no keys at all.
  const std::optional<TraceRules> rules = ReadTraceRules(
      L"; comment\n[category]\nname = b\n\n"
      L"[application:x]\r\nname = X\nprograms = x.exe; xw.exe\n"
      L"files = {LocalAppData}\\X\\*\\Cache | *;a? | subfolders\n"
      L"registry = HKEY_CURRENT_USER\\Software\\X | Recent*\n"
      L"clipboard = 1\n"
      L"[category]\nregistry = 1\n[application:y]\n",
      &error);
  ASSERT_TRUE(rules) << std::string(error.begin(), error.end());
  ASSERT_EQ(rules->categories.size(), 2u);
  EXPECT_EQ(rules->categories[0].name, L"b");
  const ApplicationRules& x = rules->categories[0].applications.at(0);
  EXPECT_EQ(x.id, L"x");
  EXPECT_EQ(x.name, L"X");
  EXPECT_EQ(x.programs, (std::vector<std::wstring>{L"x.exe", L"xw.exe"}));
  ASSERT_EQ(x.files.size(), 1u);
  EXPECT_EQ(x.files[0].folder, L"{LocalAppData}\\X\\*\\Cache");
  EXPECT_EQ(x.files[0].names, (std::vector<std::wstring>{L"*", L"a?"}));
  EXPECT_TRUE(x.files[0].subfolders);
  ASSERT_EQ(x.registry.size(), 1u);
  // The registry rule has no third part, so it stays limited to its own key.
  EXPECT_FALSE(x.registry[0].subkeys);
  EXPECT_TRUE(x.clipboard);
  // A category with "registry = 1" is marked registryOnly.
  EXPECT_TRUE(rules->categories[1].registryOnly);
  EXPECT_EQ(rules->categories[1].applications.at(0).id, L"y");
}

TEST(TraceRulesTest, RefusesWhatCouldBeMisreadWithTheLineAndReason) {
  struct Case {
    const wchar_t* text;
    const wchar_t* reasonHolds;
  };
  const Case kCases[] = {
      {L"name = x", L"line 1: \"name\" stands before any section"},
      {L"[rules]", L"unknown section"},
      {L"[category\n", L"does not end"},
      {L"[application:a]", L"before any [category]"},
      {L"[category]\n[application:]", L"without id"},
      {L"[category]\n[application:a]\n[application:A]", L"line 3: the id \"A\" is used twice"},
      {L"[category]\n[application:a]\ncolour = red", L"unknown key \"colour\""},
      {L"[category]\n[application:a]\njust words", L"neither a section"},
      {L"[category]\n[application:a]\nfiles = C:\\Users\\x | *", L"{known folder}"},
      {L"[category]\n[application:a]\nfiles = {LocalAppData}\\..\\x | *", L"component 1"},
      {L"[category]\n[application:a]\nfiles = {Desktop} | *", L"Desktop"},
      {L"[category]\n[application:a]\nfiles = %A%%B% | *", L"%variable%"},
      {L"[category]\n[application:a]\nfiles = {Profile}\\x | a\\b", L"separator"},
      {L"[category]\n[application:a]\nfiles = {Profile}\\x", L"where | patterns"},
      {L"[category]\n[application:a]\nfiles = {Profile}\\x | ;", L"without patterns"},
      {L"[category]\n[application:a]\nfiles = {Profile}\\x | * | subkeys", L"\"subfolders\""},
      {L"[category]\n[application:a]\nclipboard = yes", L"0 or 1"},
      {L"[category]\n[application:a]\nregistry = HKCR\\x | *", L"HKCR"},
      {L"[category]\nregistry = 1\n[application:a]\nclipboard = 1", L"other traces"},
  };
  for (const Case& one : kCases) {
    std::wstring error;
    const std::string text(one.text, one.text + wcslen(one.text));
    EXPECT_FALSE(ReadTraceRules(one.text, &error)) << text;
    // Only a fragment is matched, so the error's wording may grow without breaking these cases.
    EXPECT_NE(error.find(one.reasonHolds), std::wstring::npos) << text;
  }
}

TEST(TraceRulesTest, LoadsUtf8AndUtf16FilesAndRefusesOthers) {
  ScratchFolder folder;
  // A UTF-8 file starts with its BOM (EF BB BF), and its name must decode to the three characters
  // checked below.
  folder.WriteFile(L"utf8.ini", "\xEF\xBB\xBF[category]\nname = \xE6\xB5\x8F\xE8\xA7\x88\xE5\x99\xA8\n");
  // The explicit length keeps the embedded zero bytes. It is 2 BOM bytes plus 10 characters of
  // "[category]" at 2 bytes each, so 22.
  folder.WriteFile(L"utf16.ini", std::string("\xFF\xFE[\0c\0a\0t\0e\0g\0o\0r\0y\0]\0", 22));
  folder.WriteFile(L"latin1.ini", "[category]\nname = caf\xE9\n");
  std::wstring error;
  const std::optional<TraceRules> utf8 = LoadTraceRules(folder.Child(L"utf8.ini"), &error);
  ASSERT_TRUE(utf8);
  EXPECT_EQ(utf8->categories.at(0).name, L"浏览器");
  EXPECT_TRUE(LoadTraceRules(folder.Child(L"utf16.ini"), &error));
  // Latin-1 text without a BOM is refused. So is a missing file.
  EXPECT_FALSE(LoadTraceRules(folder.Child(L"latin1.ini"), &error));
  EXPECT_FALSE(LoadTraceRules(folder.Child(L"missing.ini"), &error));
}

// FakeEnvironment supplies the known folders and variables. A usable anchor is absolute and local,
// and a trailing backslash is dropped ("...Local\" gives "...Local", "D:\" gives "D:"). A relative
// value, a UNC share and an unset variable all expand to an empty anchor.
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
    // All five expressions parse, so every refusal here happens at expansion, not at parsing.
    ASSERT_TRUE(expression);
    EXPECT_EQ(ExpandAnchor(*expression, environment), one.anchor);
  }
}

}  // namespace
}  // namespace velamen::test
