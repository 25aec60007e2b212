/*
 * Tests WalkFolder on a scratch tree. Entries are reported after their contents, so each folder
 * comes after everything inside it. A pattern filters folders as well as files, and a folder that
 * fails the pattern is not entered. An empty, missing or skipped folder reports nothing. A stop
 * flag is checked before each entry. Paths longer than MAX_PATH and non-ASCII names are reported
 * with an extendedPath that opens the file. A folder link is reported but never followed.
 */
#include "clean/FileWalk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "common/UniqueHandle.h"
#include "tests/clean/TestLinks.h"
#include "tests/support/ScratchFolder.h"

namespace velamen {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class FileWalkTest : public ::testing::Test {
 protected:
  // Entries below the scratch folder, as paths relative to it.
  std::vector<std::wstring> Walk(const std::wstring& relativeFolder, WalkOptions options = {}) {
    std::vector<std::wstring> found;
    const std::wstring root = scratch_.path().wstring() + L"\\";
    WalkFolder(root + relativeFolder, options, [&](const FoundEntry& entry) {
      // Every reported path must start with the root the walk was given. Otherwise the substr
      // below would yield nonsense.
      EXPECT_EQ(entry.path.rfind(root, 0), 0u) << entry.path;
      found.push_back(entry.path.substr(root.size()));
    });
    return found;
  }

  // The position of each entry; folders must come after everything in them.
  static void ExpectFoldersAfterContents(const std::vector<std::wstring>& found) {
    // For each entry, no later entry may lie inside it. This pairwise check is quadratic but fine
    // for small trees.
    for (size_t i = 0; i < found.size(); ++i) {
      for (size_t j = i + 1; j < found.size(); ++j) {
        EXPECT_NE(found[j].rfind(found[i] + L"\\", 0), 0u) << found[j] << " after its folder " << found[i];
      }
    }
  }

  test::ScratchFolder scratch_;
  test::TestLinks links_;
};

TEST_F(FileWalkTest, ListsEveryEntryWithFoldersAfterTheirContents) {
  scratch_.WriteFile(L"tree\\a.txt", "a");
  scratch_.WriteFile(L"tree\\sub\\b.txt", "b");
  scratch_.WriteFile(L"tree\\sub\\deeper\\c.txt", "c");
  ::CreateDirectoryW(scratch_.Child(L"tree\\empty").c_str(), nullptr);

  const std::vector<std::wstring> found = Walk(L"tree");
  EXPECT_THAT(found, UnorderedElementsAre(L"tree\\a.txt", L"tree\\sub\\b.txt", L"tree\\sub\\deeper\\c.txt",
                                          L"tree\\sub\\deeper", L"tree\\sub", L"tree\\empty"));
  ExpectFoldersAfterContents(found);

  // With includeSelf the walked folder itself is reported last, spelled as it was passed, trailing
  // backslash included.
  std::vector<std::wstring> withSelf = Walk(L"tree\\", {.pattern = L"*", .includeSelf = true});
  ASSERT_FALSE(withSelf.empty());
  EXPECT_EQ(withSelf.back(), L"tree\\");
  ExpectFoldersAfterContents(withSelf);
}

TEST_F(FileWalkTest, PatternsApplyToFoldersToo) {
  scratch_.WriteFile(L"recent\\one.lnk", "1");
  scratch_.WriteFile(L"recent\\note.txt", "2");
  scratch_.WriteFile(L"recent\\sub\\two.lnk", "3");
  scratch_.WriteFile(L"recent\\odd.lnk\\three.lnk", "4");
  scratch_.WriteFile(L"recent\\odd.lnk\\skipped.txt", "5");

  // sub fails *.lnk, so neither it nor two.lnk is listed. The folder odd.lnk matches, so it is
  // entered and listed, but skipped.txt inside it does not match.
  EXPECT_THAT(Walk(L"recent", {.pattern = L"*.lnk"}),
              UnorderedElementsAre(L"recent\\one.lnk", L"recent\\odd.lnk\\three.lnk", L"recent\\odd.lnk"));
  for (const wchar_t* everything : {L"", L"*", L"*#*", L"*.*"}) {
    // Each of these patterns matches all seven entries: five files plus the folders sub and
    // odd.lnk.
    EXPECT_EQ(Walk(L"recent", {.pattern = everything}).size(), 7u) << everything;
  }
}

TEST_F(FileWalkTest, NothingFromAnEmptyMissingOrSkippedFolder) {
  std::vector<std::wstring> found;
  WalkFolder(L"", {}, [&](const FoundEntry& entry) { found.push_back(entry.path); });
  EXPECT_THAT(found, IsEmpty());
  EXPECT_THAT(Walk(L"missing", {.includeSelf = true}), IsEmpty());

  scratch_.WriteFile(L"cache\\keep.txt", "k");
  scratch_.WriteFile(L"cache\\Mail\\secret.txt", "s");
  // skipFolder receives the folder's path. A folder it rejects is neither listed nor entered.
  const WalkOptions skipMail{.skipFolder = [](std::wstring_view folder) { return folder.ends_with(L"\\Mail"); }};
  EXPECT_THAT(Walk(L"cache", skipMail), ElementsAre(L"cache\\keep.txt"));
}

TEST_F(FileWalkTest, StopEndsTheWalkBeforeTheNextEntry) {
  for (int i = 0; i < 20; ++i) scratch_.WriteFile(L"many\\sub\\f" + std::to_wstring(i), "x");
  std::atomic<bool> stop{false};
  int seen = 0;
  WalkFolder(scratch_.Child(L"many"), {.stop = &stop}, [&](const FoundEntry&) {
    // The flag is raised inside the fifth callback, and no sixth entry follows.
    if (++seen == 5) stop = true;
  });
  EXPECT_EQ(seen, 5);

  // When the flag is already set, nothing at all is reported.
  stop = true;
  seen = 0;
  WalkFolder(scratch_.Child(L"many"), {.stop = &stop}, [&](const FoundEntry&) { ++seen; });
  EXPECT_EQ(seen, 0);
}

TEST_F(FileWalkTest, LongAndUnicodePathsAreWalkedAndUsable) {
  std::wstring deep = L"long";
  while (deep.size() < 300) deep += L"\\" + std::wstring(40, L'd');
  const std::wstring unicodeName = L"\u6587\u4ef6-\u00e9\u00df-\U0001F600.txt";
  const std::wstring longFolder = scratch_.path().wstring() + L"\\" + deep;
  // Beyond MAX_PATH only the extended-length form can make the folders.
  std::wstring made = L"\\\\?\\" + scratch_.path().wstring();
  // CreateDirectoryW makes only one level per call, so each segment is made in turn from the top
  // down.
  for (size_t start = 0; start < deep.size();) {
    const size_t end = std::min(deep.find(L'\\', start), deep.size());
    made += L"\\" + deep.substr(start, end - start);
    ASSERT_TRUE(::CreateDirectoryW(made.c_str(), nullptr)) << ::GetLastError();
    start = end + 1;
  }
  const std::wstring file = L"\\\\?\\" + longFolder + L"\\" + unicodeName;
  {
    ScopedHandle handle(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(handle) << ::GetLastError();
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(handle.get(), "12345", 5, &written, nullptr));
  }

  std::vector<std::wstring> files;
  WalkFolder(scratch_.Child(L"long"), {}, [&](const FoundEntry& entry) {
    if (entry.IsFolder()) return;
    files.push_back(entry.path);
    EXPECT_EQ(entry.size, 5u);
    // The plain path is over MAX_PATH, so opening the file relies on extendedPath.
    ScopedHandle opened(::CreateFileW(entry.extendedPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(opened) << "the extended form opens the file";
  });
  EXPECT_THAT(files, ElementsAre(longFolder + L"\\" + unicodeName));
  EXPECT_GT(files.front().size(), 300u);

  // The scratch folder's own clean-up cannot reach so deep.
  ASSERT_TRUE(::DeleteFileW(file.c_str()));
  while (made.size() > 4 + scratch_.path().wstring().size()) {
    ASSERT_TRUE(::RemoveDirectoryW(made.c_str())) << ::GetLastError();
    made.resize(made.find_last_of(L'\\'));
  }
}

TEST_F(FileWalkTest, AFolderLinkIsListedButNeverEntered) {
  scratch_.WriteFile(L"outside\\target.txt", "t");
  scratch_.WriteFile(L"walked\\own.txt", "o");
  const test::LinkKind kind = links_.LinkFolder(scratch_.Child(L"walked\\link"), scratch_.Child(L"outside"));
  // A system that refuses to make links returns kNone, and the test is skipped instead of failed.
  if (kind == test::LinkKind::kNone) GTEST_SKIP() << "this system makes no folder links";

  std::vector<std::wstring> found;
  WalkFolder(scratch_.Child(L"walked"), {}, [&](const FoundEntry& entry) {
    // The scratch root plus one separator is stripped off to get the relative name.
    found.push_back(entry.path.substr(scratch_.path().wstring().size() + 1));
    if (entry.path.ends_with(L"\\link")) {
      EXPECT_TRUE(entry.IsReparsePoint());
    }
  });
  EXPECT_THAT(found, UnorderedElementsAre(L"walked\\own.txt", L"walked\\link"));
}

}  // namespace
}  // namespace velamen
