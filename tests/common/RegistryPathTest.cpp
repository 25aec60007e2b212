/*
 * Checks how a registry reference "root\key||value", optionally followed by "||subpath", is turned
 * into a path. RegistryRootFromName maps a root name to one of four predefined keys.
 * ResolveRegistryPathReference reads the string value, joins the sub path, and maps a
 * "MyDocument:" value to the documents folder. It gives an empty string whenever nothing usable is
 * read. The fixture writes its values into the scratch registry, while the last test uses the real
 * machine hive to reach the 64-bit view.
 */
#include "common/RegistryPath.h"

#include <gtest/gtest.h>

#include <string>

#include "common/RegKey.h"
#include "common/ShellFolder.h"
#include "tests/support/ScratchRegistry.h"

namespace velamen {
namespace {

TEST(RegistryRootFromName, KnowsTheFourRootsInAnyCase) {
  const struct {
    const wchar_t* name;
    HKEY root;
  } cases[] = {
      {L"HKLM", HKEY_LOCAL_MACHINE}, {L"hkey_local_machine", HKEY_LOCAL_MACHINE},
      {L"HkCu", HKEY_CURRENT_USER},  {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
      {L"hkcr", HKEY_CLASSES_ROOT},  {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
      {L"HKUS", HKEY_USERS},         {L"Hkey_Users", HKEY_USERS},
      {L"HKU", nullptr},             {L"HKLM ", nullptr},
      {L"HKEY_CURRENT_CONFIG", nullptr}, {L"", nullptr},
  };
  // Names must match whole, in any case. A trailing space, the short "HKU", HKEY_CURRENT_CONFIG
  // and the empty name all give nullptr.
  for (const auto& c : cases) EXPECT_EQ(c.root, RegistryRootFromName(c.name)) << c.name;
}

class ResolveRegistryPathReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    RegKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_LOCAL_MACHINE, L"Software\\A", KEY_ALL_ACCESS));
    ASSERT_EQ(ERROR_SUCCESS, key.WriteString(L"InstallPath", L"C:\\Prog\\A"));
    ASSERT_EQ(ERROR_SUCCESS, key.WriteString(L"Docs", L"MyDocument:"));
    ASSERT_EQ(ERROR_SUCCESS, key.WriteString(L"DocsLower", L"mydocument:"));
    ASSERT_EQ(ERROR_SUCCESS, key.WriteString(L"Long", L"C:\\" + std::wstring(1100, L'x')));
    ASSERT_EQ(ERROR_SUCCESS, key.WriteDword(L"Number", 7));
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, L"Software\\B", KEY_ALL_ACCESS));
    // An empty name writes the key's default value, which a reference ending in "||" reads back
    // below.
    ASSERT_EQ(ERROR_SUCCESS, key.WriteString(L"", L"C:\\B"));
  }
  test::ScratchRegistry scratch_;
};

TEST_F(ResolveRegistryPathReferenceTest, ReadsTheValueAndAppendsTheSubPath) {
  // Folder id 5 gives the path that a "MyDocument:" value must resolve to on this machine.
  const std::wstring documents = SpecialFolderPath(5);
  ASSERT_FALSE(documents.empty());
  const struct {
    const wchar_t* reference;
    std::wstring expected;
  } cases[] = {
      {L"hklm\\Software\\A||InstallPath", L"C:\\Prog\\A"},
      {L"HKEY_LOCAL_MACHINE\\software\\a||installpath", L"C:\\Prog\\A"},
      {L"HKLM\\Software\\A||InstallPath||", L"C:\\Prog\\A"},
      {L"HKLM\\Software\\A||InstallPath||bin\\a.exe", L"C:\\Prog\\A\\bin\\a.exe"},
      {L"HKLM\\Software\\A||InstallPath||\\bin", L"C:\\Prog\\A\\bin"},
      {L"HKCU\\Software\\B||", L"C:\\B"},  // an empty name is the default value
      {L"HKLM\\Software\\A||Docs", documents},
      {L"HKLM\\Software\\A||DocsLower", documents},
      {L"HKLM\\Software\\A||Docs||x", L"MyDocument:\\x"},
      // Nothing to read: empty.
      {L"HKLM\\Software\\A", L""},
      {L"HKLM\\Software\\A||Missing", L""},
      {L"HKLM\\Software\\Missing||InstallPath", L""},
      {L"HKLM||InstallPath", L""},
      {L"HKXX\\Software\\A||InstallPath", L""},
      {L"HKLM\\Software\\A||Number", L""},
      {L"HKLM\\Software\\A||Long", L""},
  };
  // A "MyDocument:" value maps to the folder, in any case, only when no sub path follows; with
  // one, the text is joined as it is. A leading backslash on the sub path does not double the
  // separator. A DWORD value, a value of over a thousand characters, a missing key or value, an
  // unknown root and a reference without a key all give empty.
  for (const auto& c : cases) EXPECT_EQ(c.expected, ResolveRegistryPathReference(c.reference)) << c.reference;
}

// On the real HKLM\SOFTWARE under a name of this process's own, because the
// scratch hives have no Wow6432Node redirection; the key is removed afterwards.
TEST(ResolveRegistryPathReference, FindsKeysOfTheNativeViewFromA32BitBuild) {
  // The process id keeps the name apart from other runs of the test at the same time.
  const std::wstring subkey = L"SOFTWARE\\VelamenViewProbe" + std::to_wstring(::GetCurrentProcessId());
  RegKey key;
  // KEY_WOW64_64KEY writes into the 64-bit view, outside the Wow6432Node that a 32-bit build would
  // be redirected to.
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_LOCAL_MACHINE, subkey, KEY_ALL_ACCESS | KEY_WOW64_64KEY));
  const LONG written = key.WriteString(L"Path", L"C:\\Native");
  key.Close();
  // Opening without a view flag shows whether the process's own view sees the key: a 64-bit build
  // does, a 32-bit build does not.
  const bool inOwnView = key.Open(HKEY_LOCAL_MACHINE, subkey, KEY_READ) == ERROR_SUCCESS;
  key.Close();
  const std::wstring resolved = ResolveRegistryPathReference(L"HKLM\\" + subkey + L"||Path");
  // Cleanup runs before any assertion, since a failed ASSERT returns from the test and would leave
  // the key behind.
  EXPECT_EQ(ERROR_SUCCESS, RegKey::DeleteTree(HKEY_LOCAL_MACHINE, subkey, KEY_WOW64_64KEY));

  ASSERT_EQ(ERROR_SUCCESS, written);
  EXPECT_EQ(sizeof(void*) == 8, inOwnView) << "a 32-bit build must need the fallback";
  // The resolver must find the value in either build, so on a 32-bit build it has to look in the
  // 64-bit view when its own view lacks the key.
  EXPECT_EQ(L"C:\\Native", resolved);
}

}  // namespace
}  // namespace velamen
