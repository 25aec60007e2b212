// What the settings dialog refuses to protect and how it names what it does.
#include <gtest/gtest.h>

#include "fileprotect/AddRuleRefusal.h"
#include "fileprotect/FileTypeText.h"
#include "tests/support/ScratchFolder.h"

namespace velamen {
namespace {

// Attribute sets passed to the refusal checks in place of a real folder's attributes.
constexpr DWORD kFolder = FILE_ATTRIBUTE_DIRECTORY;
constexpr DWORD kLinkedFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

// Refusals are checked in order: network path, partition root, linked folder, then system folder.
// So a linked share is refused as network, a linked "C:" as a root, and a linked folder under
// Windows as a link. Names only start with Windows, and folders named Windows elsewhere, are
// accepted. The match ignores case.
TEST(AddRuleRefusalTest, FoldersAreRefusedInOrder) {
  const struct {
    const wchar_t* folder;
    DWORD attributes;
    const wchar_t* refusal;
  } cases[] = {
      {L"\\\\server\\share\\docs", kLinkedFolder, L"不能添加网络路径！"},
      {L"C:\\", kFolder, L"不能添加磁盘分区的根目录！"},
      {L"C:", kLinkedFolder, L"不能添加磁盘分区的根目录！"},
      {L"C:\\Windows\\Links", kLinkedFolder, L"不能添加软连接目录！"},
      {L"C:\\Windows", kFolder, L"不能添加系统目录！"},
      {L"c:\\WINDOWS\\system32\\drivers", kFolder, L"不能添加系统目录！"},
      {L"C:\\Windows2", kFolder, L""},
      {L"C:\\Users\\me\\Windows", kFolder, L""},
      {L"D:\\Docs", kFolder, L""},
      {L"D:\\Docs", INVALID_FILE_ATTRIBUTES, L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.refusal, FolderRefusal(c.folder, c.attributes, L"C:\\windows")) << c.folder;
  }
  EXPECT_EQ(L"", FolderRefusal(L"C:\\Windows\\x", kFolder, L"")) << "no Windows folder known, none refused";
}

// For files only the network and link checks apply, so a file inside Windows is accepted, and
// unknown attributes refuse nothing.
TEST(AddRuleRefusalTest, FilesAreRefusedOnlyOnTheNetworkOrAsLinks) {
  EXPECT_EQ(L"不能添加网络路径！", FileRefusal(L"\\\\server\\a.txt", FILE_ATTRIBUTE_REPARSE_POINT));
  EXPECT_EQ(L"不能添加软连接文件！", FileRefusal(L"C:\\a.txt", FILE_ATTRIBUTE_REPARSE_POINT));
  EXPECT_EQ(L"", FileRefusal(L"C:\\Windows\\win.ini", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(L"", FileRefusal(L"C:\\a.txt", INVALID_FILE_ATTRIBUTES));
}

// AddFileType splits on ';', skips empty pieces and stores each extension in lower case, so ".txt"
// maps first to 文档 and then to 文本.
TEST(FileTypeTextTest, FoldersFilesAndTheExtensionMap) {
  FileTypeMap map;
  AddFileType(map, L"文档", L".DOC;;.txt;");
  AddFileType(map, L"文本", L".txt");
  EXPECT_EQ((FileTypeMap{{L".doc", L"文档"}, {L".txt", L"文本"}}), map) << "a later type wins";

  // Lookup is by lower-cased extension. An unknown extension is named as that extension plus 文件. A
  // name with no dot is plain 文件, even when a folder in the path has a dot. An empty path is 无效文件.
  const struct {
    const wchar_t* path;
    PathKind kind;
    const wchar_t* text;
  } cases[] = {
      {L"", PathKind::kNone, L"无效文件"},
      {L"C:\\Docs", PathKind::kFolder, L"文件夹"},
      {L"C:\\Docs\\Report.Doc", PathKind::kFile, L"文档"},
      {L"C:\\Docs\\notes.TXT", PathKind::kFile, L"文本"},
      {L"C:\\Docs\\photo.PNG", PathKind::kFile, L".png文件"},
      {L"C:\\Docs\\Makefile", PathKind::kFile, L"文件"},
      {L"C:\\my.folder\\Makefile", PathKind::kFile, L"文件"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, FileTypeText(c.path, c.kind, map)) << c.path;
}

// KindOfPath reports kFile for a path that does not exist and kNone only for an empty path, so a
// vanished path is named 文件.
TEST(FileTypeTextTest, APathThatNoLongerExistsIsNamedAsAFile) {
  test::ScratchFolder folder;
  folder.WriteFile(L"kept\\a.doc", "x");
  EXPECT_EQ(PathKind::kFolder, KindOfPath(folder.Child(L"kept")));
  EXPECT_EQ(PathKind::kFile, KindOfPath(folder.Child(L"kept\\a.doc")));
  EXPECT_EQ(PathKind::kFile, KindOfPath(folder.Child(L"gone")));
  EXPECT_EQ(PathKind::kNone, KindOfPath(L""));
  EXPECT_EQ(L"文件", FileTypeText(folder.Child(L"gone"), KindOfPath(folder.Child(L"gone")), {}));
}

}  // namespace
}  // namespace velamen
