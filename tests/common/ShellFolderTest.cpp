/*
 * Checks the mapping from folder names in stored rules to shell folder ids, and the lookup of a
 * folder id's path with and without a trailing backslash. Each name case is looked up
 * independently, and the path case is checked against the Windows directory the system reports.
 */
#include "common/ShellFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace velamen {
namespace {

// The ids are what stored rule files rely on: every name is listed.
TEST(SpecialFolderFromName, MapsEveryNameToItsFolderIdInAnyCase) {
  // Each case pairs a name with the id it must map to, where 0 means the name is refused: a
  // trailing space, a bare prefix or a shortened name such as CSIDL_DESKTOP all get 0, so only
  // whole names match.
  const struct {
    const wchar_t* name;
    int folderId;
  } cases[] = {
      {L"CSIDL_STARTUP", 7},
      {L"CSIDL_COMMON_STARTUP", 24},
      {L"CSIDL_DESKTOPFOLDER", 16},
      {L"CSIDL_DESKTOPDIRECTORY", 16},
      {L"CSIDL_COMMON_DESKTOPDIRECTORY", 25},
      {L"CSIDL_HISTORY", 34},
      {L"CSIDL_INTERNET_CACHE", 32},
      {L"CSIDL_COOKIES", 33},
      {L"CSIDL_APPDATA", 26},
      {L"CSIDL_MYDOCUMENTS", 5},
      {L"CSIDL_PERSONAL", 5},
      {L"CSIDL_COMMON_PROGRAMS", 23},
      {L"CSIDL_FONTS", 20},
      {L"CSIDL_SYSTEM", 37},
      {L"CSIDL_SYSTEMX86", 41},
      {L"CSIDL_SYSTEM32", 37},
      {L"SYSTEM32", 37},
      {L"\\SYSTEM32", 37},
      {L"CSIDL_WINDOWS", 36},
      {L"WINDIR", 36},
      {L"CSIDL_PROGRAM_FILES_COMMON", 43},
      {L"CSIDL_COMMON_APPDATA", 35},
      {L"CSIDL_COMMON_DOCUMENTS", 46},
      {L"CSIDL_PROGRAM_FILES", 38},
      {L"CSIDL_LOCAL_APPDATA", 28},
      {L"CSIDL_FAVORITES", 6},
      {L"CSIDL_PROFILE", 40},
      {L"CSIDL_PROGRAMS", 2},
      {L"CSIDL_STARTMENU", 11},
      {L"CSIDL_COMMON_STARTMENU", 22},
      {L"CSIDL_SENDTO", 9},
      {L"SYSTEMROOT", 36},
      {L"\\SYSTEMROOT", 36},
      {L"csidl_local_appdata", 28},
      {L"WinDir", 36},
      {L"\\system32", 37},
      {L"CSIDL_APPDATA ", 0},
      {L"CSIDL_", 0},
      {L"CSIDL_DESKTOP", 0},
      {L"%TEMP%", 0},
      {L"", 0},
  };
  // Streaming the name into the failure message shows which of the many cases broke.
  for (const auto& c : cases) EXPECT_EQ(c.folderId, SpecialFolderFromName(c.name)) << c.name;
}

// Id 36 is what the table gives CSIDL_WINDOWS and WINDIR, so its path must equal
// GetWindowsDirectoryW's answer.
TEST(SpecialFolderPath, AppendsOneBackslashToAnExistingFolderOnly) {
  wchar_t windows[MAX_PATH] = {};
  ASSERT_NE(0u, ::GetWindowsDirectoryW(windows, MAX_PATH));
  // The plain form carries no trailing separator, and the backslash form adds exactly one.
  EXPECT_EQ(std::wstring(windows), SpecialFolderPath(36));
  EXPECT_EQ(std::wstring(windows) + L"\\", SpecialFolderPathWithBackslash(36));

  // 0xFF is used here as an id with no folder: both forms must then answer empty, with no lone
  // backslash added.
  constexpr int kNoSuchFolder = 0xFF;
  EXPECT_EQ(L"", SpecialFolderPath(kNoSuchFolder));
  EXPECT_EQ(L"", SpecialFolderPathWithBackslash(kNoSuchFolder));
}

}  // namespace
}  // namespace velamen
