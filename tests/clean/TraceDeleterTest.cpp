/*
 * Tests the path rules and the single-entry delete of the trace cleaner. IsPlainRelativePath
 * decides which names may follow a folder. IsSamePlace matches a path against a folder followed by
 * names, ignoring case. CTraceDeleter::Delete removes one file or empty folder, given the length
 * of its folder's path. The deleter tests work in the fixture's scratch folders and use its links_
 * for link cases.
 */
#include "clean/TraceDeleter.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/clean/FileTraceFixture.h"

namespace velamen {
namespace {

TEST(TracePathRulesTest, OnlyPlainNamesFollowTheFolder) {
  // A leading backslash, dots inside a name and non-ASCII names pass. Empty names, dot components,
  // doubled or trailing backslashes, streams, drives, forward slashes and server paths do not.
  for (const wchar_t* plain : {L"a.txt", L"\\a.txt", L"sub\\a.txt", L"..a", L"a..", L"\u6587\u4ef6"}) {
    EXPECT_TRUE(IsPlainRelativePath(plain)) << plain;
  }
  for (const wchar_t* odd : {L"", L"\\", L"..", L"\\..\\x", L"a\\..\\..\\x", L".\\a", L"a\\\\b", L"a\\", L"a:stream",
                             L"C:\\x", L"a/b", L"\\\\server\\x"}) {
    EXPECT_FALSE(IsPlainRelativePath(odd)) << odd;
  }
}

TEST(TracePathRulesTest, SamePlaceIsTheFolderFollowedByTheSameNames) {
  EXPECT_TRUE(IsSamePlace(L"\\Temp\\a\\b.txt", L"\\Temp", L"a\\b.txt"));
  // Case and a trailing or leading backslash on the parts make no difference.
  EXPECT_TRUE(IsSamePlace(L"\\TEMP\\A\\B.TXT", L"\\temp\\", L"\\a\\b.txt"));
  EXPECT_TRUE(IsSamePlace(L"\\x", L"\\", L"x")) << "a volume's root";
  EXPECT_FALSE(IsSamePlace(L"\\Outside\\b.txt", L"\\Temp", L"a\\b.txt"));
  EXPECT_FALSE(IsSamePlace(L"\\Temp\\a\\b.txt\\c", L"\\Temp", L"a\\b.txt"));
  // Folder and names meet only at a backslash, so \Temp and 2\a do not make \Temp2\a.
  EXPECT_FALSE(IsSamePlace(L"\\Temp2\\a", L"\\Temp", L"2\\a"));
  EXPECT_FALSE(IsSamePlace(L"", L"\\Temp", L"a"));
}

class TraceDeleterTest : public test::FileTraceFixture {
 protected:
  // The second argument is the length of the root path with its trailing backslash, telling the
  // deleter where its folder ends within the first path.
  bool Delete(const std::wstring& relative, const std::wstring& root = L"temp\\") {
    return CTraceDeleter().Delete(Path(relative), Path(root).size());
  }
};

TEST_F(TraceDeleterTest, DeletesFilesAndEmptyFoldersInsideTheirFolder) {
  Write(L"temp\\a.txt", "a");
  Write(L"temp\\full\\b.txt", "b");
  ::CreateDirectoryW(Path(L"temp\\empty").c_str(), nullptr);
  Write(L"temp\\readonly.txt", "r");
  MakeReadOnly(L"temp\\readonly.txt");

  EXPECT_TRUE(Delete(L"temp\\a.txt"));
  // A folder with contents is refused and keeps them.
  EXPECT_FALSE(Delete(L"temp\\full"));
  EXPECT_TRUE(Exists(L"temp\\full\\b.txt"));
  EXPECT_TRUE(Delete(L"temp\\empty"));
  // A read-only file is still deleted.
  EXPECT_TRUE(Delete(L"temp\\readonly.txt"));
  EXPECT_FALSE(Delete(L"temp\\a.txt")) << "gone already";
  for (const wchar_t* gone : {L"temp\\a.txt", L"temp\\empty", L"temp\\readonly.txt"}) EXPECT_FALSE(Exists(gone));
}

TEST_F(TraceDeleterTest, RefusesWhatLiesOutsideItsFolder) {
  Write(L"outside\\x.txt", "x");
  Write(L"temp\\y.txt", "y");
  CTraceDeleter deleter;
  const size_t tempLength = Path(L"temp\\").size();
  // The .. component leads out of temp, so the delete is refused even though the file exists.
  EXPECT_FALSE(deleter.Delete(Path(L"temp\\..\\outside\\x.txt"), tempLength));
  EXPECT_FALSE(deleter.Delete(Path(L"temp\\"), tempLength)) << "never the folder itself";
  // A folder length of 0, or one past the path's end, is refused.
  EXPECT_FALSE(deleter.Delete(Path(L"temp\\y.txt"), 0));
  EXPECT_FALSE(deleter.Delete(Path(L"temp\\y.txt"), 999));
  tempFolder_ = Path(L"missing\\");
  EXPECT_FALSE(deleter.Delete(Path(L"missing\\y.txt"), Path(L"missing\\").size()));
  EXPECT_TRUE(Exists(L"outside\\x.txt"));
  EXPECT_TRUE(Exists(L"temp\\y.txt"));
}

// Hard links share one file's attributes. Clearing read-only on the link name would clear it on
// the outside name too, and the test requires it to stay.
TEST_F(TraceDeleterTest, AHardLinkGoesAloneAndTheOtherNameKeepsItsAttributes) {
  Write(L"outside\\shared.txt", "shared");
  MakeReadOnly(L"outside\\shared.txt");
  ASSERT_TRUE(::CreateHardLinkW(Path(L"temp\\link.txt").c_str(), Path(L"outside\\shared.txt").c_str(), nullptr));
  EXPECT_TRUE(Delete(L"temp\\link.txt"));
  EXPECT_FALSE(Exists(L"temp\\link.txt"));
  EXPECT_EQ(::GetFileAttributesW(Path(L"outside\\shared.txt").c_str()) & FILE_ATTRIBUTE_READONLY,
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

// The folder on the path is moved away and a link put in its place, so the same path now leads
// outside; the delete must fail and leave the outside file.
TEST_F(TraceDeleterTest, AFolderOnTheWaySwappedForALinkStopsTheDelete) {
  Write(L"temp\\sub\\victim.txt", "temp");
  Write(L"outside\\victim.txt", "outside");
  ASSERT_TRUE(::MoveFileW(Path(L"temp\\sub").c_str(), Path(L"temp\\moved").c_str()));
  if (links_.LinkFolder(Path(L"temp\\sub"), Path(L"outside")) == test::LinkKind::kNone) {
    GTEST_SKIP() << "this system makes no folder links";
  }
  EXPECT_FALSE(Delete(L"temp\\sub\\victim.txt"));
  EXPECT_TRUE(Exists(L"outside\\victim.txt"));
}

}  // namespace
}  // namespace velamen
