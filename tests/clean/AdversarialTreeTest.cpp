// A scan and a clean of every file-trace type over temporary and cache
// folders full of traps: links to the outside, a hard link to an outside
// file, read-only files, a path beyond MAX_PATH, Unicode names, and a folder
// swapped for a link between the scan and the clean. Whatever the clean
// deletes inside, nothing outside may change.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "clean/CleanPrivacyExamine.h"
#include "common/UniqueHandle.h"
#include "tests/clean/FileTraceFixture.h"

namespace velamen {
namespace {

struct FileState {
  std::string bytes;
  DWORD attributes = 0;
  bool operator==(const FileState&) const = default;
};

// Every entry below `folder` with its attributes and, for files, its bytes;
// found with plain find calls, never through a link.
void Snapshot(const std::wstring& folder, const std::wstring& relative, std::map<std::wstring, FileState>& out) {
  WIN32_FIND_DATAW data;
  const ScopedFindHandle find(::FindFirstFileW((L"\\\\?\\" + folder + L"\\*").c_str(), &data));
  if (!find) return;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    FileState& state = out[relative + name];
    state.attributes = data.dwFileAttributes;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      Snapshot(path, relative + name + L"\\", out);
      continue;
    }
    const ScopedHandle file(::CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    char buffer[4096];
    DWORD read = 0;
    while (file && ::ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
      state.bytes.append(buffer, read);
    }
  } while (::FindNextFileW(find.get(), &data));
}

class AdversarialTreeTest : public test::FileTraceFixture {
 protected:
  std::map<std::wstring, FileState> OutsideNow() const {
    std::map<std::wstring, FileState> state;
    Snapshot(Path(L"outside"), L"", state);
    return state;
  }

  void ScanEverything(CCleanPrivacyExamine& examine) const {
    for (int type : {kTraceWebPictures, kTraceWebVideos, kTraceRecentFiles, kTraceTempFiles}) {
      int count = 0;
      examine.Scan(type, &count);
      for (int i = 0; i < count; ++i) {
        const std::wstring listed = Relative(examine.GetDetail(type, i)->GetDisplayText());
        EXPECT_TRUE(listed.starts_with(L"temp\\") || listed.starts_with(L"cache\\") ||
                    listed.starts_with(L"recent\\"))
            << "listed outside its folder: " << listed;
      }
    }
  }
};

TEST_F(AdversarialTreeTest, ScanAndCleanLoseNothingOutsideTheirFolders) {
  Write(L"outside\\keep.txt", "keep me");
  Write(L"outside\\photo.jpg", "photo");
  Write(L"outside\\movie.flv", std::string("FLV\x01\x05\x00\x00\x00\x09", 9));
  Write(L"outside\\sub\\deep.txt", "deep");
  Write(L"outside\\readonly.txt", "read only");
  MakeReadOnly(L"outside\\readonly.txt");
  Write(L"outside\\shared.txt", "one file, two names");
  MakeReadOnly(L"outside\\shared.txt");
  ASSERT_TRUE(::CreateHardLinkW(Path(L"temp\\hard.txt").c_str(), Path(L"outside\\shared.txt").c_str(), nullptr));
  ::CreateDirectoryW(Path(L"outside\\empty").c_str(), nullptr);

  Write(L"temp\\own.txt", "own");
  Write(L"temp\\own-readonly.txt", "own");
  MakeReadOnly(L"temp\\own-readonly.txt");
  Write(L"temp\\\u540d\u5b57\\\u6587\u4ef6-\u00e9.txt", "unicode");
  std::wstring longName = L"temp";
  while (longName.size() < 300) longName += L"\\" + std::wstring(60, L'n');
  const std::wstring longFile = longName + L"\\file.txt";
  {
    std::wstring made = L"\\\\?\\" + scratch_.path().wstring();
    for (size_t start = 0; start < longName.size();) {
      const size_t end = std::min(longName.find(L'\\', start), longName.size());
      made += L"\\" + longName.substr(start, end - start);
      ::CreateDirectoryW(made.c_str(), nullptr);
      start = end + 1;
    }
    const ScopedHandle file(::CreateFileW((L"\\\\?\\" + Path(longFile)).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(file);
  }
  Write(L"cache\\Content.IE5\\AB\\own.jpg", "own");
  Write(L"cache\\Content.IE5\\AB\\own.htm", "own");
  Write(L"temp\\swap\\victim.txt", "temp copy");
  Write(L"outside\\swapped\\victim.txt", "outside copy");

  // The links: each kind the system can make, pointing out of both folders.
  const test::LinkKind folderLink = links_.LinkFolder(Path(L"temp\\to-outside"), Path(L"outside"));
  const test::LinkKind fileLink = links_.LinkFile(Path(L"temp\\keep-link.txt"), Path(L"outside\\keep.txt"));
  const test::LinkKind cacheFolderLink = links_.LinkFolder(Path(L"cache\\Content.IE5\\to-outside"), Path(L"outside"));
  const test::LinkKind pictureLink = links_.LinkFile(Path(L"cache\\Content.IE5\\AB\\photo.jpg"), Path(L"outside\\photo.jpg"));
  const test::LinkKind videoLink = links_.LinkFile(Path(L"cache\\Content.IE5\\AB\\clip.bin"), Path(L"outside\\movie.flv"));
  const test::LinkKind readOnlyLink = links_.LinkFile(Path(L"temp\\readonly-link.txt"), Path(L"outside\\readonly.txt"));
  if (folderLink == test::LinkKind::kNone || fileLink == test::LinkKind::kNone) {
    GTEST_SKIP() << "this system makes no links";
  }

  const std::map<std::wstring, FileState> before = OutsideNow();
  ASSERT_EQ(before.size(), 10u);

  const auto examine = MakeExamine();
  ScanEverything(*examine);
  // Swapped between the scan and the clean: the folder the rows were found
  // in now leads outside.
  ASSERT_TRUE(::MoveFileW(Path(L"temp\\swap").c_str(), Path(L"temp\\swap-moved").c_str()));
  ASSERT_NE(links_.LinkFolder(Path(L"temp\\swap"), Path(L"outside\\swapped")), test::LinkKind::kNone);
  for (int type : {kTraceWebPictures, kTraceWebVideos, kTraceTempFiles}) examine->Clean(type);

  EXPECT_EQ(OutsideNow(), before) << "something outside changed";
  EXPECT_FALSE(Exists(L"temp\\own.txt"));
  EXPECT_FALSE(Exists(L"temp\\own-readonly.txt"));
  EXPECT_FALSE(Exists(L"temp\\hard.txt")) << "the inside name of the hard link goes";
  EXPECT_FALSE(Exists(L"temp\\\u540d\u5b57"));
  EXPECT_FALSE(Exists(longFile));
  EXPECT_FALSE(Exists(L"cache\\Content.IE5\\AB\\own.jpg"));
  EXPECT_FALSE(Exists(L"cache\\Content.IE5\\AB\\own.htm"));
  EXPECT_TRUE(Exists(L"temp\\swap-moved\\victim.txt")) << "what the rows named is no longer where they said";
  // Links the system made are deleted as links; a host link under Wine
  // cannot be deleted without going through it, so it stays.
  EXPECT_EQ(Exists(L"temp\\to-outside"), !test::IsSystemLink(folderLink));
  EXPECT_EQ(Exists(L"temp\\keep-link.txt"), !test::IsSystemLink(fileLink));
  EXPECT_EQ(Exists(L"cache\\Content.IE5\\to-outside"), !test::IsSystemLink(cacheFolderLink));
  EXPECT_EQ(Exists(L"cache\\Content.IE5\\AB\\photo.jpg"), !test::IsSystemLink(pictureLink));
  EXPECT_EQ(Exists(L"cache\\Content.IE5\\AB\\clip.bin"), !test::IsSystemLink(videoLink));
  EXPECT_EQ(Exists(L"temp\\readonly-link.txt"), !test::IsSystemLink(readOnlyLink));
}

}  // namespace
}  // namespace velamen
