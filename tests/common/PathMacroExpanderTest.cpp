#include "common/PathMacroExpander.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "common/RegKey.h"
#include "common/SuiteFolder.h"
#include "tests/support/ScratchRegistry.h"

namespace velamen {
namespace {

// A machine with known folders, one environment variable and a few registry
// references, so that expected paths are plain literals.
class FakeEnvironment final : public PathMacroEnvironment {
 public:
  // What SuiteFolder answers, and so what %QorSafe% expands to in any letter case.
  std::wstring suiteFolder = L"C:\\Suite";

  std::wstring SuiteFolder() const override { return suiteFolder; }
  // Folder ids outside the map answer an empty path, which the expander must turn into an empty
  // result rather than a path that begins with a backslash.
  std::wstring SpecialFolderPath(int folderId) const override {
    static const std::map<int, std::wstring> folders = {
        {5, L"C:\\Users\\u\\Documents"},         {26, L"C:\\Users\\u\\AppData\\Roaming"},
        {28, L"C:\\Users\\u\\AppData\\Local"},    {36, L"C:\\Windows"},
        {37, L"C:\\Windows\\system32"},
    };
    const auto found = folders.find(folderId);
    return found == folders.end() ? std::wstring() : found->second;
  }
  std::wstring ExpandEnvironment(const std::wstring& text) const override {
    // Only the whole text "%TEMP%" expands; anything else comes back unchanged, as an unset
    // variable would.
    return text == L"%TEMP%" ? L"C:\\Temp" : text;
  }
  std::wstring ResolveRegistryReference(const std::wstring& reference) const override {
    // Keys match on the exact text, so each reference below resolves only if the expander hands it
    // over with its case unchanged.
    static const std::map<std::wstring, std::wstring> values = {
        {L"hklm\\Software\\A||InstallPath", L"C:\\Prog\\A"},
        {L"HKCU\\Software\\M||Macro", L"%QorSafe%\\sentinel"},
        {L"HKCU\\Software\\M||Quoted", L"\"C:\\Prog\\b.exe\" /s"},
    };
    const auto found = values.find(reference);
    return found == values.end() ? std::wstring() : found->second;
  }
};

struct ExpansionCase {
  const wchar_t* expression;
  const wchar_t* expected;
};

// Names the case in test listings by its expression, in characters that are
// safe in a test name.
void PrintTo(const ExpansionCase& c, std::ostream* os) {
  // An empty expression prints as "empty" rather than nothing, and every character outside a-z,
  // A-Z and 0-9 prints as an underscore.
  if (*c.expression == L'\0') *os << "empty";
  for (const wchar_t* at = c.expression; *at != L'\0'; ++at) {
    const bool plain = (*at >= L'a' && *at <= L'z') || (*at >= L'A' && *at <= L'Z') || (*at >= L'0' && *at <= L'9');
    *os << (plain ? static_cast<char>(*at) : '_');
  }
}

// Each value of the suites below becomes one test that runs the same check.
class PathMacroExpansion : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(PathMacroExpansion, GivesThePathTheExpressionNames) {
  const FakeEnvironment environment;
  // The two-argument form takes every folder, variable, registry value and the suite folder from
  // the given environment.
  EXPECT_EQ(GetParam().expected, PathMacroExpander(GetParam().expression, environment)) << GetParam().expression;
}

// A special folder name counts only at the start and in any letter case. A "|n" after it climbs n
// folders up only when n is negative, stopping at the drive root even for the lowest int.
// Positive, non-numeric and extra empty fields leave the folder as it is, and an unknown head
// passes through unchanged.
INSTANTIATE_TEST_SUITE_P(SpecialFolders, PathMacroExpansion, ::testing::Values(
    ExpansionCase{L"CSIDL_APPDATA\\X\\Y", L"C:\\Users\\u\\AppData\\Roaming\\X\\Y"},
    ExpansionCase{L"csidl_AppData\\X", L"C:\\Users\\u\\AppData\\Roaming\\X"},
    ExpansionCase{L"CSIDL_APPDATA", L"C:\\Users\\u\\AppData\\Roaming"},
    // The earlier of "\" and "/" ends the head, and the tail keeps it.
    ExpansionCase{L"CSIDL_APPDATA/X/Y", L"C:\\Users\\u\\AppData\\Roaming/X/Y"},
    ExpansionCase{L"CSIDL_APPDATA\\a/b", L"C:\\Users\\u\\AppData\\Roaming\\a/b"},
    ExpansionCase{L"Dir/CSIDL_APPDATA\\b", L"Dir/CSIDL_APPDATA\\b"},
    // Levels: only a negative one removes components.
    ExpansionCase{L"CSIDL_LOCAL_APPDATA|-1\\LocalLow\\Z", L"C:\\Users\\u\\AppData\\LocalLow\\Z"},
    ExpansionCase{L"CSIDL_LOCAL_APPDATA|-2\\Z", L"C:\\Users\\u\\Z"},
    ExpansionCase{L"CSIDL_LOCAL_APPDATA|2\\Z", L"C:\\Users\\u\\AppData\\Local\\Z"},
    ExpansionCase{L"CSIDL_LOCAL_APPDATA|x\\Z", L"C:\\Users\\u\\AppData\\Local\\Z"},
    ExpansionCase{L"CSIDL_LOCAL_APPDATA||-1|\\Z", L"C:\\Users\\u\\AppData\\Z"},
    // Removal stops at the drive root without doubling the separator.
    ExpansionCase{L"CSIDL_LOCAL_APPDATA|-9\\Z", L"C:\\Z"},
    ExpansionCase{L"CSIDL_LOCAL_APPDATA|-2147483648\\Z", L"C:\\Z"},
    // A listed folder the system lacks gives no path rather than "\x".
    ExpansionCase{L"CSIDL_COMMON_STARTUP\\x", L""},
    ExpansionCase{L"NoSuchFolder\\x", L"NoSuchFolder\\x"},
    ExpansionCase{L"C:\\Data\\f.txt", L"C:\\Data\\f.txt"},
    ExpansionCase{L"", L""}));

// %QorSafe% is the suite folder in any case. A level after a macro is dropped but climbs nothing,
// unlike after a folder name, and a variable that does not expand keeps its text.
INSTANTIATE_TEST_SUITE_P(Macros, PathMacroExpansion, ::testing::Values(
    ExpansionCase{L"%QorSafe%\\sentinel\\a.dat", L"C:\\Suite\\sentinel\\a.dat"},
    ExpansionCase{L"%qorsafe%", L"C:\\Suite"},
    ExpansionCase{L"%QORSAFE%|-1\\x", L"C:\\Suite\\x"},
    ExpansionCase{L"%TEMP%\\b", L"C:\\Temp\\b"},
    ExpansionCase{L"%TEMP%|-1/b", L"C:\\Temp/b"},
    ExpansionCase{L"%UNSET%\\b", L"%UNSET%\\b"}));

INSTANTIATE_TEST_SUITE_P(CleanUp, PathMacroExpansion, ::testing::Values(
    ExpansionCase{L"\\??\\C:\\Windows\\x.sys", L"C:\\Windows\\x.sys"},
    ExpansionCase{L"\\??\\CSIDL_WINDOWS\\x", L"C:\\Windows\\x"},
    ExpansionCase{L"\\CSIDL_APPDATA\\X", L"C:\\Users\\u\\AppData\\Roaming\\X"},
    ExpansionCase{L"\\SYSTEM32\\drivers", L"C:\\Windows\\system32\\drivers"},
    // Two backslashes start a network or long path, which stays whole.
    ExpansionCase{L"\\\\server\\share\\f", L"\\\\server\\share\\f"},
    ExpansionCase{L"\"C:\\Program Files\\A\\a.exe\" /run -x", L"C:\\Program Files\\A\\a.exe"},
    ExpansionCase{L"\"%QorSafe%\\x.exe\" -a", L"C:\\Suite\\x.exe"},
    ExpansionCase{L"\"unclosed\\x", L"\"unclosed\\x"}));

// A reference without "||", or whose value resolves to nothing, gives an empty path rather than
// the reference text.
INSTANTIATE_TEST_SUITE_P(RegistryReferences, PathMacroExpansion, ::testing::Values(
    ExpansionCase{L"hklm\\Software\\A||InstallPath", L"C:\\Prog\\A"},
    // The value read is expanded in turn.
    ExpansionCase{L"HKCU\\Software\\M||Macro", L"C:\\Suite\\sentinel"},
    ExpansionCase{L"HKCU\\Software\\M||Quoted", L"C:\\Prog\\b.exe"},
    ExpansionCase{L"HKLM\\Software\\A", L""},
    ExpansionCase{L"hKEY\\Nothing||There", L""}));

TEST(PathMacroExpander, ReadsTheMachinesFoldersVariablesAndSuiteFolder) {
  wchar_t windows[MAX_PATH] = {};
  ASSERT_NE(0u, ::GetWindowsDirectoryW(windows, MAX_PATH));
  // The one-argument form asks the machine itself, so the expected paths come from the same
  // Windows calls.
  EXPECT_EQ(std::wstring(windows) + L"\\x", PathMacroExpander(L"WINDIR\\x"));

  wchar_t temp[MAX_PATH] = {};
  ASSERT_NE(0u, ::GetEnvironmentVariableW(L"TEMP", temp, MAX_PATH));
  EXPECT_EQ(std::wstring(temp) + L"\\b", PathMacroExpander(L"%TEMP%\\b"));

  // GetSuiteFolder supplies what %QorSafe% stands for on this machine.
  EXPECT_EQ(GetSuiteFolder() + L"\\sentinel", PathMacroExpander(L"%QorSafe%\\sentinel"));
}

TEST(PathMacroExpander, ResolvesRegistryReferencesOfTheMachine) {
  // While scratch lives, the keys written below go to its scratch hives and not to the machine's
  // own.
  test::ScratchRegistry scratch;
  ASSERT_TRUE(scratch.ok());
  RegKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_LOCAL_MACHINE, L"Software\\A", KEY_ALL_ACCESS));
  ASSERT_EQ(ERROR_SUCCESS, key.WriteString(L"InstallPath", L"C:\\Prog\\A"));
  // The value begins with a backslash, which must be stripped before the macro expands.
  ASSERT_EQ(ERROR_SUCCESS, key.WriteString(L"Suite", L"\\%QorSafe%\\sentinel"));

  EXPECT_EQ(L"C:\\Prog\\A", PathMacroExpander(L"hklm\\Software\\A||InstallPath"));
  // A third part after "||" is joined under the value as a sub path.
  EXPECT_EQ(L"C:\\Prog\\A\\bin\\a.exe", PathMacroExpander(L"HKLM\\Software\\A||InstallPath||bin\\a.exe"));
  EXPECT_EQ(GetSuiteFolder() + L"\\sentinel", PathMacroExpander(L"HKLM\\Software\\A||Suite"));
  EXPECT_EQ(L"", PathMacroExpander(L"HKLM\\Software\\A"));
  EXPECT_EQ(L"", PathMacroExpander(L"HKLM\\Software\\A||Missing"));
}

}  // namespace
}  // namespace velamen
