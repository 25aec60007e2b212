#include "common/FileVersion.h"

#include <gtest/gtest.h>

#include "common/Explorer.h"
#include "common/SystemFolders.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

// Every binary of the build carries the product version of cmake/Version.cmake.
constexpr const wchar_t* kBuildVersion = L"" VELAMEN_BUILD_VERSION;

TEST(GetFileVersionText, ReadsTheVersionOfABuiltBinary) {
  const std::wstring image = test::SuiteImageFolder();
  // An empty suite image folder would make the joined path relative, so the test stops here
  // instead of reading some other file.
  ASSERT_FALSE(image.empty());
  const std::wstring program = JoinPath(image, L"sentinel\\Zeradoredavezi.exe");
  EXPECT_EQ(kBuildVersion, GetFileVersionText(program.c_str()));
}

TEST(GetFileVersionText, NullMeansThisProgram) { EXPECT_EQ(kBuildVersion, GetFileVersionText(nullptr)); }

TEST(GetFileVersionText, FilesWithoutAReadableVersionGiveZeros) {
  test::ScratchFolder folder;
  // The file starts with "MZ" but holds no version resource, so it looks like a program yet has no
  // readable version.
  folder.WriteFile(L"plain.dll", "MZ not really a program");
  EXPECT_EQ(L"0.0.0.0", GetFileVersionText(folder.Child(L"plain.dll").c_str()));
  EXPECT_EQ(L"0.0.0.0", GetFileVersionText(folder.Child(L"missing.exe").c_str()));
  // The empty path must give zeros too, not the version of the running program that nullptr asks
  // for.
  EXPECT_EQ(L"0.0.0.0", GetFileVersionText(L""));
}

TEST(GetFileVersionText, ReadsSystemLibraries) {
  const std::wstring kernel32 = SystemFolderPath(L"kernel32.dll");
  EXPECT_NE(L"0.0.0.0", GetFileVersionText(kernel32.c_str()));
}

TEST(SystemFolders, NamesJoinWithOneBackslash) {
  const struct {
    const wchar_t* folder;
    const wchar_t* relative;
    const wchar_t* path;
  } kCases[] = {
      {L"C:\\Windows", L"explorer.exe", L"C:\\Windows\\explorer.exe"},
      {L"C:\\", L"explorer.exe", L"C:\\explorer.exe"},
      {L"C:\\Windows", L"\\SysNative\\ntoskrnl.exe", L"C:\\Windows\\SysNative\\ntoskrnl.exe"},
      {L"C:\\Windows\\", L"", L"C:\\Windows\\"},
  };
  // A leading backslash on the relative part merges with the folder's separator. An empty relative
  // part leaves the folder unchanged, trailing backslash included.
  for (const auto& c : kCases) EXPECT_EQ(c.path, JoinPath(c.folder, c.relative));
}

TEST(SystemFolders, PathsNameExistingSystemFiles) {
  for (const std::wstring& path : {WindowsFolderPath(L"explorer.exe"), SystemWindowsFolderPath(L"explorer.exe"),
                                   SystemFolderPath(L"Version.dll")}) {
    // GetFileAttributesW answers INVALID_FILE_ATTRIBUTES when nothing exists at the path, and the
    // path is printed when the check fails.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(path.c_str())) << path;
  }
}

TEST(SelectInExplorer, ParametersSelectTheQuotedPath) {
  // The parameters open with a space and quote the path, so a path with spaces reaches Explorer as
  // one argument.
  EXPECT_EQ(L" /select, \"C:\\Program Files\\a b.txt\"", ExplorerSelectParameters(L"C:\\Program Files\\a b.txt"));
}

}  // namespace
}  // namespace velamen
