/*
 * Checks how the reported Windows version is settled. ApplyKernelVersion lifts a record to the
 * kernel file's product version only when that ranks higher by major and minor number.
 * TakeNewerOsVersion swaps in a whole record that ranks higher. GetOsVersion hands back one stored
 * record that ranks at least as high as RtlGetVersion's, and the Is... checks and
 * GetEffectiveOsVersion read that effective record.
 */
#include "common/OsVersion.h"

#include <gtest/gtest.h>

#include <cwchar>

#include "common/OsVersionRule.h"

namespace velamen {
namespace {

// Builds a record as the version functions fill it. The record is zeroed first, so copying at most
// one character less than the buffer always leaves a terminator.
OSVERSIONINFOEXW Record(DWORD major, DWORD minor, DWORD build, const wchar_t* servicePack = L"") {
  OSVERSIONINFOEXW record = {};
  record.dwOSVersionInfoSize = sizeof(record);
  record.dwMajorVersion = major;
  record.dwMinorVersion = minor;
  record.dwBuildNumber = build;
  record.dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::wcsncpy(record.szCSDVersion, servicePack, std::size(record.szCSDVersion) - 1);
  return record;
}

// MAKELONG takes the low word first, so major and build land in the high words, where HIWORD reads
// the major back below.
VS_FIXEDFILEINFO KernelFile(WORD major, WORD minor, WORD build, WORD revision) {
  VS_FIXEDFILEINFO info = {};
  info.dwSignature = VS_FFI_SIGNATURE;
  info.dwProductVersionMS = MAKELONG(minor, major);
  info.dwProductVersionLS = MAKELONG(revision, build);
  // The file version may differ from the product version; only the latter counts.
  info.dwFileVersionMS = MAKELONG(1, 99);
  return info;
}

TEST(OsVersionRule, KernelOverridesOnlyARecordThatRanksLower) {
  const struct {
    OSVERSIONINFOEXW record;
    VS_FIXEDFILEINFO kernel;
    bool overrides;
    // The expected fields after the call; where overrides is false they equal the record's own.
    DWORD major, minor, build;
  } kCases[] = {
      // A shimmed program told 6.2 on Windows 10.
      {Record(6, 2, 9200), KernelFile(10, 0, 19041, 1), true, 10, 0, 19041},
      {Record(6, 1, 7600), KernelFile(6, 3, 9600, 17031), true, 6, 3, 9600},
      // Wine: the kernel file says 6.1 while the version functions say 10.0.
      {Record(10, 0, 18362), KernelFile(6, 1, 7601, 24059), false, 10, 0, 18362},
      // Same rank: the record keeps its own build.
      {Record(6, 3, 9600), KernelFile(6, 3, 9601, 0), false, 6, 3, 9600},
      {Record(5, 1, 2600), KernelFile(5, 2, 3790, 0), true, 5, 2, 3790},
  };
  for (const auto& c : kCases) {
    OSVERSIONINFOEXW record = c.record;
    // The record is copied first because ApplyKernelVersion changes it in place. The kernel's
    // revision word never shows in the result, and the platform id stays NT in each case.
    EXPECT_EQ(c.overrides, ApplyKernelVersion(record, c.kernel)) << c.record.dwMajorVersion;
    EXPECT_EQ(c.major, record.dwMajorVersion);
    EXPECT_EQ(c.minor, record.dwMinorVersion);
    EXPECT_EQ(c.build, record.dwBuildNumber);
    EXPECT_EQ(static_cast<DWORD>(VER_PLATFORM_WIN32_NT), record.dwPlatformId);
  }
}

TEST(OsVersionRule, ANewerReportReplacesTheWholeRecord) {
  OSVERSIONINFOEXW record = Record(6, 2, 9200);
  EXPECT_TRUE(TakeNewerOsVersion(record, Record(10, 0, 19045, L"Service Pack 9")));
  EXPECT_EQ(10u, record.dwMajorVersion);
  EXPECT_EQ(19045u, record.dwBuildNumber);
  EXPECT_STREQ(L"Service Pack 9", record.szCSDVersion);

  // The stored record now ranks 10.0, so a lower 6.3 is refused. So is 10.0 with a higher build,
  // because only major and minor decide, and the build stays 19045.
  EXPECT_FALSE(TakeNewerOsVersion(record, Record(6, 3, 9600)));
  EXPECT_FALSE(TakeNewerOsVersion(record, Record(10, 0, 22000)));
  EXPECT_EQ(19045u, record.dwBuildNumber);
}

TEST(OsVersion, ReportsAtLeastWhatTheKernelQueryReports) {
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);
  const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll"), "RtlGetVersion")));
  ASSERT_NE(nullptr, rtlGetVersion);
  // Record sets dwOSVersionInfoSize, which the call needs; a zero return means success.
  OSVERSIONINFOEXW rtl = Record(0, 0, 0);
  ASSERT_EQ(0, rtlGetVersion(&rtl));

  const OSVERSIONINFOEXW& version = GetOsVersion();
  EXPECT_GE(OsVersionRank(version.dwMajorVersion, version.dwMinorVersion),
            OsVersionRank(rtl.dwMajorVersion, rtl.dwMinorVersion));
  EXPECT_EQ(static_cast<DWORD>(VER_PLATFORM_WIN32_NT), version.dwPlatformId);
  // Both calls hand back the same object, so the record is worked out once and kept.
  EXPECT_EQ(&version, &GetOsVersion());
}

// A 32-bit build reads the native kernel file through "SysNative"; Wine's
// kernel file carries 6.1 while the version functions answer 10.0, so the
// record must stay as the functions report it.
TEST(OsVersion, ReadsTheNativeKernelFileAndKeepsAHigherRecord) {
  VS_FIXEDFILEINFO kernel = {};
  // A false answer ends the test, since the comparison below needs the file's product version.
  ASSERT_TRUE(ReadKernelFileVersion(&kernel));
  EXPECT_GE(HIWORD(kernel.dwProductVersionMS), 5);

  OSVERSIONINFOEXW reported = GetOsVersion();
  const bool overrides = ApplyKernelVersion(reported, kernel);
  EXPECT_FALSE(overrides);
  // The stored effective record carries the same override flag that applying the kernel file here
  // again gives.
  EXPECT_EQ(overrides, GetEffectiveOsVersion().kernelOverride);
}

TEST(OsVersion, ChecksFollowTheEffectiveRecord) {
  const OSVERSIONINFOEXW& version = GetOsVersion();
  EXPECT_EQ(version.dwMajorVersion >= 10, IsWin10OrLater());
  EXPECT_EQ(version.dwMajorVersion >= 6, IsVistaOrLater());
  // Each check must agree with the record's own numbers on any machine; the fixed expectations
  // below then pin the platform.
  EXPECT_EQ(version.dwMajorVersion == 5 && version.dwMinorVersion == 2, IsVersion5_2());
  // The test platform runs as Windows 10.
  EXPECT_TRUE(IsWin10OrLater());
  EXPECT_TRUE(IsVistaOrLater());
  EXPECT_FALSE(IsVersion5_2());
}

}  // namespace
}  // namespace velamen
