/*
 * Checks the free registry functions. ReadRegistryString and ReadRegistryQword read one value from
 * a root and subkey path, and answer empty or a given default on any failure. The write functions
 * create missing keys and report success as a bool. ListUserSubkeys names the direct children of a
 * key under HKEY_CURRENT_USER, and the machine DWORD functions work only under HKEY_LOCAL_MACHINE.
 * Each fixture test runs in the scratch registry with HKCU\Software\V already created, while the
 * last test uses the real machine hive to see which view a string write reaches.
 */
#include "common/RegistryValues.h"

#include <gtest/gtest.h>

#include <string>

#include "common/RegKey.h"
#include "tests/support/ScratchRegistry.h"

namespace velamen {
namespace {

class RegistryValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    ASSERT_EQ(ERROR_SUCCESS, key_.Create(HKEY_CURRENT_USER, L"Software\\V", KEY_ALL_ACCESS));
  }
  test::ScratchRegistry scratch_;
  // Stays open for the whole test, so values can be written through it and child keys created
  // under it.
  RegKey key_;  // HKCU\Software\V
};

TEST_F(RegistryValuesTest, StringReadsTakeAnyLengthExpandAndAnswerEmptyOnFailure) {
  // Over 300 characters, longer than MAX_PATH, so the read cannot rely on a path-sized buffer.
  const std::wstring longText = L"C:\\" + std::wstring(300, L'a') + L"\\end";
  ASSERT_EQ(ERROR_SUCCESS, key_.WriteString(L"long", longText));
  ASSERT_EQ(ERROR_SUCCESS, key_.WriteString(L"", L"default"));
  const std::wstring expandable = L"%TEMP%\\x";
  // REG_EXPAND_SZ is written with the raw call, and the size counts the terminator, in bytes.
  ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExW(key_.Get(), L"expand", 0, REG_EXPAND_SZ,
                                            reinterpret_cast<const BYTE*>(expandable.c_str()),
                                            static_cast<DWORD>((expandable.size() + 1) * sizeof(wchar_t))));
  ASSERT_EQ(ERROR_SUCCESS, key_.WriteDword(L"number", 0x41));
  wchar_t temp[MAX_PATH] = {};
  ASSERT_NE(0u, ::GetEnvironmentVariableW(L"TEMP", temp, MAX_PATH));

  EXPECT_EQ(longText, ReadRegistryString(HKEY_CURRENT_USER, L"Software\\V", L"long"));
  EXPECT_EQ(L"default", ReadRegistryString(HKEY_CURRENT_USER, L"Software\\V", L""));
  // An expandable value comes back with %TEMP% replaced by the variable's value.
  EXPECT_EQ(std::wstring(temp) + L"\\x", ReadRegistryString(HKEY_CURRENT_USER, L"Software\\V", L"expand"));
  // A DWORD is not text, so even a readable value gives an empty string.
  EXPECT_EQ(L"", ReadRegistryString(HKEY_CURRENT_USER, L"Software\\V", L"number"));
  EXPECT_EQ(L"", ReadRegistryString(HKEY_CURRENT_USER, L"Software\\V", L"missing"));
  EXPECT_EQ(L"", ReadRegistryString(HKEY_CURRENT_USER, L"Software\\Missing", L"long"));
  // A null root gives empty as well.
  EXPECT_EQ(L"", ReadRegistryString(nullptr, L"Software\\V", L"long"));
}

TEST_F(RegistryValuesTest, QwordReadsAnswerTheDefaultUnlessTheTypeIsQword) {
  ASSERT_EQ(ERROR_SUCCESS, key_.WriteQword(L"q", 0x1122334455667788ULL));
  ASSERT_EQ(ERROR_SUCCESS, key_.WriteDword(L"d", 5));
  const ULONGLONG eightBytes = 9;
  // Eight bytes of REG_BINARY have the size of a QWORD but the wrong type, so the default must
  // still come back.
  ASSERT_EQ(ERROR_SUCCESS, key_.WriteBinary(L"b", &eightBytes, sizeof(eightBytes)));
  ASSERT_EQ(ERROR_SUCCESS, key_.WriteString(L"s", L"12"));

  EXPECT_EQ(0x1122334455667788ULL, ReadRegistryQword(HKEY_CURRENT_USER, L"Software\\V", L"q", 255));
  // 255 only marks the default and differs from every value stored here.
  for (const wchar_t* name : {L"d", L"b", L"s", L"missing"}) {
    EXPECT_EQ(255u, ReadRegistryQword(HKEY_CURRENT_USER, L"Software\\V", name, 255)) << name;
  }
  EXPECT_EQ(255u, ReadRegistryQword(HKEY_CURRENT_USER, L"Software\\Missing", L"q", 255));
}

TEST_F(RegistryValuesTest, WritesCreateMissingKeysAndReportFailure) {
  // Neither Software\New nor its children exist yet, so the write must create the whole chain.
  EXPECT_TRUE(WriteRegistryQword(HKEY_CURRENT_USER, L"Software\\New\\Deep", L"q", 1ULL << 40));
  EXPECT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, L"Software\\New\\Other", L"s", L"中文"));
  EXPECT_EQ(1ULL << 40, ReadRegistryQword(HKEY_CURRENT_USER, L"Software\\New\\Deep", L"q", 0));
  EXPECT_EQ(L"中文", ReadRegistryString(HKEY_CURRENT_USER, L"Software\\New\\Other", L"s"));

  EXPECT_TRUE(WriteRegistryQword(HKEY_CURRENT_USER, L"Software\\V", L"q", 2));
  // A second write to the same name replaces the value.
  EXPECT_TRUE(WriteRegistryQword(HKEY_CURRENT_USER, L"Software\\V", L"q", 3));
  EXPECT_EQ(3u, ReadRegistryQword(HKEY_CURRENT_USER, L"Software\\V", L"q", 0));

  // A null root cannot be opened or created, so both writes report false.
  EXPECT_FALSE(WriteRegistryQword(nullptr, L"Software\\V", L"q", 1));
  EXPECT_FALSE(WriteRegistryString(nullptr, L"Software\\V", L"s", L"x"));
}

TEST_F(RegistryValuesTest, UserSubkeysAreListedInEnumerationOrder) {
  // "c\nested" creates "c" with a child, and that child must not show up in the listing.
  for (const wchar_t* name : {L"b", L"a", L"c\\nested"}) {
    RegKey child;
    ASSERT_EQ(ERROR_SUCCESS, child.Create(key_.Get(), name, KEY_ALL_ACCESS));
  }
  RegKey machine;
  // A key with the same parent path under HKLM, which must not show up either, since only the user
  // hive is listed.
  ASSERT_EQ(ERROR_SUCCESS, machine.Create(HKEY_LOCAL_MACHINE, L"Software\\V\\machineOnly", KEY_ALL_ACCESS));

  // The registry enumerates subkeys sorted by name, whatever the creation order.
  EXPECT_EQ((std::vector<std::wstring>{L"a", L"b", L"c"}), ListUserSubkeys(L"Software\\V"));
  // A leaf key and a missing key both give an empty list.
  EXPECT_TRUE(ListUserSubkeys(L"Software\\V\\a").empty());
  EXPECT_TRUE(ListUserSubkeys(L"Software\\Missing").empty());
}

TEST_F(RegistryValuesTest, MachineDwordsReadZeroWhenMissingAndWritesCreateTheKey) {
  // A missing key reads as zero, not as an error.
  EXPECT_EQ(0u, ReadMachineDword(L"Software\\P", L"CmrFirst"));
  EXPECT_TRUE(WriteMachineDword(L"Software\\P", L"CmrFirst", 1));
  // A value with all 32 bits set survives the round trip.
  EXPECT_TRUE(WriteMachineDword(L"Software\\P", L"CmrSettings", 0xFFFFFFFF));
  EXPECT_EQ(1u, ReadMachineDword(L"Software\\P", L"CmrFirst"));
  EXPECT_EQ(0xFFFFFFFFu, ReadMachineDword(L"Software\\P", L"CmrSettings"));
  // The value is only in HKLM, so a read from the user hive gives the default.
  EXPECT_EQ(0u, ReadRegistryQword(HKEY_CURRENT_USER, L"Software\\P", L"CmrFirst", 0)) << "HKLM only";

  RegKey machine;
  ASSERT_EQ(ERROR_SUCCESS, machine.Open(HKEY_LOCAL_MACHINE, L"Software\\P", KEY_ALL_ACCESS));
  ASSERT_EQ(ERROR_SUCCESS, machine.WriteString(L"text", L"1"));
  // A string "1" is not a DWORD and reads as zero.
  EXPECT_EQ(0u, ReadMachineDword(L"Software\\P", L"text"));
}

// On the real HKLM\SOFTWARE under names of this process's own, because the
// scratch hives have no Wow6432Node redirection; the keys are removed.
TEST(RegistryValues, StringWritesReachTheNativeViewOnRequest) {
  const std::wstring suffix = std::to_wstring(::GetCurrentProcessId());
  // The process id keeps these names apart from other runs of the test.
  const std::wstring native = L"SOFTWARE\\VelamenNativeProbe" + suffix;
  const std::wstring own = L"SOFTWARE\\VelamenOwnProbe" + suffix;
  // k64Bit asks for the 64-bit view, while the second write names no view and so goes to the
  // process's own.
  const bool wroteNative = WriteRegistryString(HKEY_LOCAL_MACHINE, native, L"v", L"x", RegistryView::k64Bit);
  const bool wroteOwn = WriteRegistryString(HKEY_LOCAL_MACHINE, own, L"v", L"x");

  RegKey probe;
  const auto exists = [&](const std::wstring& path) {
    // Every probe opens through the 64-bit view, where a 32-bit build's own writes appear under
    // Wow6432Node.
    const bool found = probe.Open(HKEY_LOCAL_MACHINE, path, KEY_READ | KEY_WOW64_64KEY) == ERROR_SUCCESS;
    probe.Close();
    return found;
  };
  const bool nativeOutsideWow6432Node = exists(native);
  const bool ownInWow6432Node = exists(L"SOFTWARE\\Wow6432Node\\VelamenOwnProbe" + suffix);
  // Both views are cleared, ignoring the results, before the checks below.
  for (const std::wstring& path : {native, own}) {
    (void)RegKey::DeleteTree(HKEY_LOCAL_MACHINE, path, KEY_WOW64_64KEY);
    (void)RegKey::DeleteTree(HKEY_LOCAL_MACHINE, path, KEY_WOW64_32KEY);
  }

  EXPECT_TRUE(wroteNative);
  EXPECT_TRUE(wroteOwn);
  EXPECT_TRUE(nativeOutsideWow6432Node);
  // Only a 32-bit build is redirected, so only there does the write without a view land under
  // Wow6432Node.
  EXPECT_EQ(sizeof(void*) == 4, ownInWow6432Node);
}

}  // namespace
}  // namespace velamen
