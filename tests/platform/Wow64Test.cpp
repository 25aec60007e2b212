// The shipping build is 32-bit and must see what it sees on 64-bit Windows:
// the WOW64 flag, and HKLM\Software writes redirected to Wow6432Node.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "common/UniqueHandle.h"

namespace velamen {
namespace {

// A 4-byte pointer means a 32-bit process, which these tests expect to run under WOW64 on 64-bit
// Windows.
constexpr bool kIs32BitBuild = sizeof(void*) == 4;

bool KeyExists(const std::wstring& path, REGSAM view) {
  ScopedHKey key;
  // `view` picks the registry view; the tests pass KEY_WOW64_64KEY so paths are looked up as the
  // native hive lays them out.
  return ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | view, key.put()) == ERROR_SUCCESS;
}

TEST(Wow64, ProcessFlagMatchesTheBuild) {
  BOOL wow64 = FALSE;
  ASSERT_TRUE(::IsWow64Process(::GetCurrentProcess(), &wow64));
  EXPECT_EQ(kIs32BitBuild, wow64 != FALSE);
}

TEST(Wow64, MachineSoftwareWritesLandInTheViewOfTheBuild) {
  const std::wstring name = L"VelamenWow64Probe" + std::to_wstring(::GetCurrentProcessId());
  ScopedHKey key;
  ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, (L"SOFTWARE\\" + name).c_str(), 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, key.put(), nullptr));
  key.reset();

  // Seen through the 64-bit view, a 32-bit build's key sits under Wow6432Node and not directly
  // under SOFTWARE; a 64-bit build's is the reverse.
  const bool inWow6432Node = KeyExists(L"SOFTWARE\\Wow6432Node\\" + name, KEY_WOW64_64KEY);
  const bool inNativeView = KeyExists(L"SOFTWARE\\" + name, KEY_WOW64_64KEY);
  ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, (L"SOFTWARE\\" + name).c_str(), 0, 0);

  EXPECT_EQ(kIs32BitBuild, inWow6432Node);
  EXPECT_EQ(!kIs32BitBuild, inNativeView);
}

TEST(Wow64, SysNativeReachesTheNativeSystemFolder) {
  if (!kIs32BitBuild) GTEST_SKIP() << "SysNative exists for 32-bit processes only";
  wchar_t windows[MAX_PATH] = {};
  ASSERT_NE(0u, ::GetWindowsDirectoryW(windows, MAX_PATH));
  // SysNative is an alias only 32-bit processes see; it reaches the native System32 without the
  // redirection to SysWOW64.
  const std::wstring native = std::wstring(windows) + L"\\SysNative\\kernel32.dll";
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(native.c_str()));
}

}  // namespace
}  // namespace velamen
