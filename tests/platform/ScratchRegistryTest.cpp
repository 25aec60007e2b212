/*
 * Checks the scratch fixtures. While a ScratchRegistry lives, writes to HKLM and HKCU land in
 * empty scratch hives and leave real keys alone. Both the scratch registry and the scratch folder
 * vanish once their objects leave scope.
 */
#include "tests/support/ScratchRegistry.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ScratchFolder.h"

namespace velamen::test {
namespace {

bool ReadString(HKEY root, const wchar_t* path, const wchar_t* value, std::wstring* out) {
  wchar_t buffer[256] = {};
  // RegGetValueW takes the buffer size in bytes, not characters; a value longer than the buffer
  // fails the read and returns false.
  DWORD size = sizeof(buffer);
  if (::RegGetValueW(root, path, value, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) return false;
  *out = buffer;
  return true;
}

bool WriteString(HKEY root, const wchar_t* path, const wchar_t* value, const std::wstring& text) {
  return ::RegSetKeyValueW(root, path, value, REG_SZ, text.c_str(),
                           static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

TEST(ScratchRegistry, WritesStayInTheScratchHivesAndVanishAfterwards) {
  const wchar_t kPath[] = L"Software\\VelamenScratchProbe";
  for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    // The real values are written first, so reading them afterwards shows the scratch writes never
    // reached them.
    ASSERT_TRUE(WriteString(hive, kPath, L"v", L"real"));
  }
  std::wstring root;
  {
    ScratchRegistry scratch;
    ASSERT_TRUE(scratch.ok());
    // The root path is kept beyond the scope so the last check can confirm the scratch key was
    // deleted.
    root = scratch.root();
    std::wstring text;
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
      EXPECT_FALSE(ReadString(hive, kPath, L"v", &text)) << "scratch hive starts empty";
      ASSERT_TRUE(WriteString(hive, kPath, L"v", L"scratch"));
      ASSERT_TRUE(ReadString(hive, kPath, L"v", &text));
      EXPECT_EQ(L"scratch", text);
    }
  }
  for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    std::wstring text;
    ASSERT_TRUE(ReadString(hive, kPath, L"v", &text));
    EXPECT_EQ(L"real", text) << "the real key is untouched";
    ::RegDeleteTreeW(hive, kPath);
  }
  ScopedHKey leftover;
  EXPECT_NE(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, root.c_str(), 0, KEY_READ, leftover.put()));
}

TEST(ScratchFolder, IsEmptyAtStartAndRemovedWithItsContent) {
  std::filesystem::path where;
  {
    ScratchFolder folder;
    where = folder.path();
    EXPECT_TRUE(std::filesystem::is_empty(where));
    folder.WriteFile(L"a\\b\\c.txt", "data");
    EXPECT_TRUE(std::filesystem::exists(folder.Child(L"a\\b\\c.txt")));
  }
  EXPECT_FALSE(std::filesystem::exists(where));
}

}  // namespace
}  // namespace velamen::test
