/*
 * Table-driven checks of CommandLine::Parse: each case gives an argv, the number of distinct
 * switches Parse must answer and, for each probed name, whether Has finds it and what
 * GetFirstValue answers. The cases pin down how dash and slash prefixes, values, the program's own
 * path, null arguments and repeated switches are treated. A separate test shows that a second
 * Parse replaces the switches of the first.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace velamen {
namespace {

struct Switch {
  std::wstring name;
  bool present;
  std::wstring firstValue;
};

// count is what Parse must return; expected may also name switches that must be absent, with
// present false and an empty first value.
struct ParseCase {
  const char* description;
  std::vector<const wchar_t*> argv;
  size_t count;
  std::vector<Switch> expected;
};

// Lets gtest print a failing case by its description instead of dumping the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.description; }

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, FindsTheSwitchesAndTheirFirstValues) {
  const ParseCase& c = GetParam();
  CommandLine commandLine;
  // argv may hold nullptr entries, which Parse must step over rather than read.
  EXPECT_EQ(c.count, commandLine.Parse(static_cast<int>(c.argv.size()), c.argv.data())) << c.description;
  for (const Switch& s : c.expected) {
    EXPECT_EQ(s.present, commandLine.Has(s.name)) << c.description;
    EXPECT_EQ(s.firstValue, commandLine.GetFirstValue(s.name)) << c.description;
  }
}

// Names match regardless of case. Worked example: -a=b c d /e gives a the values b, c and d, so
// its first value is b; /e has none, so Parse answers 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineParse,
    ::testing::Values(
        ParseCase{"value after equals", {L"/OpenFileProtect=1"}, 1, {{L"openfileprotect", true, L"1"}}},
        ParseCase{"value as the next argument", {L"-openfileprotect", L"0"}, 1, {{L"OPENFILEPROTECT", true, L"0"}}},
        ParseCase{"values gather until the next switch",
                  {L"-a=b", L"c", L"d", L"/e"},
                  2,
                  {{L"a", true, L"b"}, {L"e", true, L""}}},
        ParseCase{"lone dash and slash are not switches", {L"-", L"/", L"x"}, 0, {{L"x", false, L""}}},
        ParseCase{"dashes then slashes are stripped", {L"--/x"}, 1, {{L"x", true, L""}, {L"/x", false, L""}}},
        ParseCase{"a slash before a dash stays", {L"/-x"}, 1, {{L"-x", true, L""}}},
        ParseCase{"a repeated switch keeps its first values", {L"/k=1", L"/K=2"}, 1, {{L"k", true, L"1"}}},
        ParseCase{"the program's own path is skipped",
                  {L"C:\\Suite\\sentinel\\Zeradoredavezi.exe", L"/x"},
                  1,
                  {{L"x", true, L""}}},
        ParseCase{"a switch naming the program is skipped", {L"/run=Zeradoredavezi.exe"}, 0, {{L"run", false, L""}}},
        ParseCase{"empty values are not added", {L"/k=", L"", L"v"}, 1, {{L"k", true, L"v"}}},
        ParseCase{"a name of dashes only is dropped", {L"---=v"}, 0, {}},
        ParseCase{"null arguments are skipped", {nullptr, L"/a", nullptr, L"b"}, 1, {{L"a", true, L"b"}}},
        ParseCase{
            "plain arguments before any switch are ignored", {L"file.txt", L"/a"}, 1, {{L"file.txt", false, L""}}},
        ParseCase{"absent switch", {L"/a"}, 1, {{L"b", false, L""}}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) {
      // Each character of the description that is not a letter or digit becomes '_', so "value
      // after equals" names its test value_after_equals, which gtest accepts.
      std::string name;
      for (const char* c = info.param.description; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// Parses twice on one object; only the second argv's switch may remain.
TEST(CommandLineTest, ParseReplacesEarlierSwitches) {
  CommandLine commandLine;
  const wchar_t* first[] = {L"/a"};
  const wchar_t* second[] = {L"/b"};
  commandLine.Parse(1, first);
  commandLine.Parse(1, second);
  EXPECT_FALSE(commandLine.Has(L"a"));
  EXPECT_TRUE(commandLine.Has(L"b"));
}

}  // namespace
}  // namespace velamen
