/*
 * Checks RegKey, a registry key handle that opens or creates keys, reads and writes typed values,
 * lists subkeys and deletes whole trees. Every test runs against the scratch registry that the
 * fixture sets up. Reads that fail must leave their output untouched, and string reads must cope
 * with values stored without a terminator or with extra ones.
 */
#include "common/RegKey.h"

#include <gtest/gtest.h>

#include "tests/support/ScratchRegistry.h"

namespace velamen {
namespace {

class RegKeyTest : public ::testing::Test {
 protected:
  // A failed assertion in SetUp skips the test body, so no test touches the registry unless the
  // scratch registry is in place.
  void SetUp() override { ASSERT_TRUE(scratch_.ok()); }
  test::ScratchRegistry scratch_;
};

TEST_F(RegKeyTest, TypedValuesRoundTripAndWrongTypesLeaveTheOutputAlone) {
  RegKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, L"Software\\A\\B", KEY_ALL_ACCESS));
  // The non-ASCII text checks that wide strings are stored and come back whole.
  ASSERT_EQ(ERROR_SUCCESS, key.WriteString(L"s", L"中文 text"));
  ASSERT_EQ(ERROR_SUCCESS, key.WriteDword(L"d", 7));
  ASSERT_EQ(ERROR_SUCCESS, key.WriteQword(L"q", 0x1122334455667788ULL));

  std::wstring text;
  DWORD dword = 0;
  ULONGLONG qword = 0;
  EXPECT_EQ(ERROR_SUCCESS, key.ReadString(L"s", &text));
  EXPECT_EQ(L"中文 text", text);
  EXPECT_EQ(ERROR_SUCCESS, key.ReadDword(L"d", &dword));
  EXPECT_EQ(7u, dword);
  EXPECT_EQ(ERROR_SUCCESS, key.ReadQword(L"q", &qword));
  EXPECT_EQ(0x1122334455667788ULL, qword);

  // Marker values that a failed read must not overwrite.
  text = L"keep";
  dword = 99;
  qword = 42;
  // Each read names a value of another type, or no value at all, and must fail.
  EXPECT_NE(ERROR_SUCCESS, key.ReadString(L"d", &text));
  EXPECT_NE(ERROR_SUCCESS, key.ReadDword(L"q", &dword));
  EXPECT_NE(ERROR_SUCCESS, key.ReadQword(L"d", &qword));
  EXPECT_NE(ERROR_SUCCESS, key.ReadString(L"missing", &text));
  EXPECT_EQ(L"keep", text);
  EXPECT_EQ(99u, dword);
  EXPECT_EQ(42u, qword);
}

TEST_F(RegKeyTest, StringsWithoutTerminatorOrWithExtraTerminatorsReadCleanly) {
  RegKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, L"Software\\A", KEY_ALL_ACCESS));
  const wchar_t raw[] = {L'a', L'b', L'c'};
  // sizeof(raw) is 6 bytes: three characters and no terminator, so the reader must stop at the
  // data's end.
  ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExW(key.Get(), L"bare", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw),
                                            sizeof(raw)));
  // The literal adds its own terminator, so the value is five characters (10 bytes), ending in
  // three terminators that the read must drop.
  const wchar_t padded[] = L"xy\0\0";
  ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExW(key.Get(), L"padded", 0, REG_SZ,
                                            reinterpret_cast<const BYTE*>(padded), sizeof(padded)));
  std::wstring text;
  ASSERT_EQ(ERROR_SUCCESS, key.ReadString(L"bare", &text));
  EXPECT_EQ(L"abc", text);
  ASSERT_EQ(ERROR_SUCCESS, key.ReadString(L"padded", &text));
  EXPECT_EQ(L"xy", text);
}

TEST_F(RegKeyTest, DeleteTreeRemovesNestedKeysAndOpenFailsAfterwards) {
  RegKey key;
  // Creating the deepest path also creates every key above it.
  for (const wchar_t* path : {L"Software\\T\\a\\x", L"Software\\T\\a\\y", L"Software\\T\\b", L"Software\\T\\c\\d\\e"}) {
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS));
  }
  ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, L"Software\\T", KEY_READ));
  // Only direct children are listed, so "c" appears once even though it holds "d\e".
  EXPECT_EQ((std::vector<std::wstring>{L"a", L"b", L"c"}), key.SubkeyNames());
  key.Close();

  EXPECT_EQ(ERROR_SUCCESS, RegKey::DeleteTree(HKEY_CURRENT_USER, L"Software\\T", 0));
  // After the failed open, the key reports itself as not valid.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.Open(HKEY_CURRENT_USER, L"Software\\T", KEY_READ));
  EXPECT_FALSE(key.Valid());
  // Deleting an absent tree reports ERROR_FILE_NOT_FOUND instead of success.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegKey::DeleteTree(HKEY_CURRENT_USER, L"Software\\T", 0));
}

}  // namespace
}  // namespace velamen
