/*
 * Tests the trace examiner on a scratch tree from FileTraceFixture. Each trace type is scanned
 * into its own rows, ScanPaths returns the rows relative to the tree, rows can be unchecked, and
 * Clean deletes the checked ones. Browser-cache files split into pictures, videos and temporary
 * files. Recent shortcuts carry their targets. A complete temp-files clean writes a time record
 * that holds temp files back for two hours, measured against the fixture's now_.
 */
#include "clean/CleanPrivacyExamine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <shlguid.h>
#include <shobjidl.h>

#include <string>

#include "clean/CleanTimeRecord.h"
#include "clean/ComApartment.h"
#include "clean/FileTraceScanner.h"
#include "common/ComPtr.h"
#include "common/UniqueHandle.h"
#include "tests/clean/FileTraceFixture.h"

namespace velamen {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// This is the FLV head the signature test accepts. The length is given explicitly because the
// literal holds zero bytes.
const std::string kFlvHead("FLV\x01\x05\x00\x00\x00\x09\x00\x00\x00\x00", 13);

class CleanPrivacyExamineTest : public test::FileTraceFixture {};

// Pictures go by extension, and videos by extension or by a sniffed signature even under another
// extension (movie.bin, iso.dat). Other cache files become temporary files. Everything in the
// mail-attachment cache is left out of all three lists.
TEST_F(CleanPrivacyExamineTest, SortsTheBrowserCacheByKind) {
  Write(L"cache\\Content.IE5\\AB\\x.JPG", "jpeg");
  Write(L"cache\\Content.IE5\\AB\\movie.bin", kFlvHead);
  Write(L"cache\\Content.IE5\\AB\\a.mp4", "not really a video");
  Write(L"cache\\Content.IE5\\AB\\page.htm", "<html>");
  Write(L"cache\\Content.IE5\\AB\\iso.dat", std::string("\0\0\0\x18" "ftypmp42", 12));
  Write(L"cache\\Content.Outlook\\Q\\mail.jpg", "jpeg");
  Write(L"cache\\Content.Outlook\\Q\\clip.mp4", kFlvHead);
  Write(L"cache\\Content.Outlook\\Q\\doc.txt", "text");
  // Held open without sharing, a.mp4 cannot be read: its extension decides.
  const ScopedHandle locked(::CreateFileW(Path(L"cache\\Content.IE5\\AB\\a.mp4").c_str(), GENERIC_READ, 0, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(locked);

  const auto examine = MakeExamine();
  // Only x.JPG is a picture; a.mp4 is not, although the file cannot be read.
  EXPECT_THAT(ScanPaths(*examine, kTraceWebPictures), ElementsAre(L"cache\\Content.IE5\\AB\\x.JPG"));
  EXPECT_THAT(ScanPaths(*examine, kTraceWebVideos),
              UnorderedElementsAre(L"cache\\Content.IE5\\AB\\movie.bin", L"cache\\Content.IE5\\AB\\a.mp4",
                                   L"cache\\Content.IE5\\AB\\iso.dat"));
  // With no clean recorded, the other cache files and their folders are
  // temporary files.
  EXPECT_THAT(ScanPaths(*examine, kTraceTempFiles),
              UnorderedElementsAre(L"cache\\Content.IE5\\AB\\page.htm", L"cache\\Content.IE5\\AB",
                                   L"cache\\Content.IE5"));
}

// Every .lnk in the recent folder is listed whatever it holds, and other extensions are not. A
// real shortcut's extra text is its target; an unreadable one lists with empty extra text.
TEST_F(CleanPrivacyExamineTest, RecentShortcutsCarryTheirTargets) {
  Write(L"outside\\report.txt", "r");
  {
    // The apartment is scoped so COM is up only while the shortcut is created and saved.
    const ComApartment apartment;
    ComPtr<IShellLinkW> link;
    ASSERT_EQ(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid()),
              S_OK);
    ASSERT_EQ(link->SetPath(Path(L"outside\\report.txt").c_str()), S_OK);
    ComPtr<IPersistFile> file;
    ASSERT_EQ(link->QueryInterface(IID_IPersistFile, file.PutVoid()), S_OK);
    ASSERT_EQ(file->Save(Path(L"recent\\report.lnk").c_str(), TRUE), S_OK);
  }
  Write(L"recent\\broken.lnk", "not a shortcut");
  Write(L"recent\\notes.txt", "not listed");

  const auto examine = MakeExamine();
  EXPECT_THAT(ScanPaths(*examine, kTraceRecentFiles), UnorderedElementsAre(L"recent\\report.lnk", L"recent\\broken.lnk"));
  for (int i = 0; i < examine->GetCount(kTraceRecentFiles); ++i) {
    const DetailPtr row = examine->GetDetail(kTraceRecentFiles, i);
    if (row->GetDisplayText().ends_with(L"report.lnk")) {
      EXPECT_EQ(Relative(row->GetExtraText()), L"outside\\report.txt");
    } else {
      EXPECT_EQ(row->GetExtraText(), L"");
    }
  }
}

// Any drive root is refused as a temp folder, on any drive, in any case, with or without a
// backslash. An empty temp or Windows folder is refused too. The loop also checks that the
// examiner then lists no temporary files.
TEST_F(CleanPrivacyExamineTest, NeverScansTheWindowsDriveRoot) {
  EXPECT_TRUE(IsScannableTempFolder(L"C:\\Users\\me\\Temp\\", L"C:\\Windows"));
  EXPECT_TRUE(IsScannableTempFolder(L"D:\\T", L"C:\\Windows"));
  struct Case {
    const wchar_t* temp;
    const wchar_t* windows;
  } refused[] = {
      {L"C:\\", L"C:\\Windows"}, {L"c:", L"C:\\Windows"}, {L"C:\\", L"c:\\windows"}, {L"D:\\", L"C:\\Windows"},
      {L"D:", L"C:\\Windows"},   {L"", L"C:\\Windows"},   {L"C:\\Temp\\", L""},
  };
  for (const Case& c : refused) {
    EXPECT_FALSE(IsScannableTempFolder(c.temp, c.windows)) << c.temp << " " << c.windows;
    // MakeExamine reads these fixture fields, so each pass builds a fresh examiner on the refused
    // pair.
    tempFolder_ = c.temp;
    windowsFolder_ = c.windows;
    const auto examine = MakeExamine();
    EXPECT_THAT(ScanPaths(*examine, kTraceTempFiles), IsEmpty()) << c.temp << " " << c.windows;
  }
}

// A complete clean at 10:00 records 10:00. At 11:30 temp and non-media cache files are held back
// while pictures still scan. At 12:00, exactly two hours later, they are listed again.
TEST_F(CleanPrivacyExamineTest, CompleteTempCleanHoldsTempFilesBackForTwoHours) {
  Write(L"temp\\first.tmp", "1");
  Write(L"cache\\first.htm", "1");
  const auto examine = MakeExamine();
  // now_ is set after MakeExamine yet still used, so the clock is read when scanning and cleaning.
  now_ = LocalMoment(2024, 5, 6, 10, 0);
  EXPECT_THAT(ScanPaths(*examine, kTraceTempFiles), UnorderedElementsAre(L"cache\\first.htm", L"temp\\first.tmp"));
  EXPECT_EQ(examine->Clean(kTraceTempFiles), S_OK);
  EXPECT_FALSE(Exists(L"temp\\first.tmp"));
  EXPECT_FALSE(Exists(L"cache\\first.htm"));
  EXPECT_EQ(CCleanTimeRecord(Environment().cleanTimeRecordPath).ReadTime(), now_);

  Write(L"temp\\second.tmp", "2");
  Write(L"cache\\second.htm", "2");
  Write(L"cache\\second.png", "2");
  now_ = LocalMoment(2024, 5, 6, 11, 30);
  EXPECT_THAT(ScanPaths(*examine, kTraceTempFiles), IsEmpty());
  EXPECT_THAT(ScanPaths(*examine, kTraceWebPictures), ElementsAre(L"cache\\second.png")) << "pictures are not held";
  now_ = LocalMoment(2024, 5, 6, 12, 0);
  EXPECT_THAT(ScanPaths(*examine, kTraceTempFiles), UnorderedElementsAre(L"cache\\second.htm", L"temp\\second.tmp"));
}

// The record is written only when every temp row was checked. Cleaning an empty list counts as
// complete. One unchecked row leaves no record (ReadTime gives 0), and cleaning pictures never
// writes one.
TEST_F(CleanPrivacyExamineTest, OnlyACompleteTempCleanIsRecorded) {
  const std::wstring record = Environment().cleanTimeRecordPath;
  now_ = LocalMoment(2024, 5, 6, 10, 0);
  const auto examine = MakeExamine();
  // An empty list cleaned is complete.
  ASSERT_THAT(ScanPaths(*examine, kTraceTempFiles), IsEmpty());
  examine->Clean(kTraceTempFiles);
  EXPECT_EQ(CCleanTimeRecord(record).ReadTime(), now_);
  // The record is removed so that the later zero readings show that no new record was written.
  ASSERT_TRUE(::DeleteFileW(record.c_str()));

  Write(L"temp\\a.tmp", "a");
  Write(L"temp\\b.tmp", "b");
  Write(L"cache\\c.gif", "c");
  ASSERT_EQ(ScanPaths(*examine, kTraceTempFiles).size(), 2u);
  examine->GetDetail(kTraceTempFiles, 0)->SetChecked(false);
  // Which file is row 0 is not fixed, so the kept file is read back from the row itself.
  const std::wstring kept = Relative(examine->GetDetail(kTraceTempFiles, 0)->GetDisplayText());
  examine->Clean(kTraceTempFiles);
  EXPECT_TRUE(Exists(kept));
  EXPECT_FALSE(Exists(kept == L"temp\\a.tmp" ? L"temp\\b.tmp" : L"temp\\a.tmp"));
  EXPECT_EQ(CCleanTimeRecord(record).ReadTime(), 0) << "one row was left unchecked";

  ASSERT_EQ(ScanPaths(*examine, kTraceWebPictures).size(), 1u);
  examine->Clean(kTraceWebPictures);
  EXPECT_FALSE(Exists(L"cache\\c.gif"));
  EXPECT_EQ(CCleanTimeRecord(record).ReadTime(), 0) << "only temporary files are recorded";
}

// The six rows are the two folders, gone\inner, and the three files. A folder is removed only once
// it is empty, so keep stays with its unchecked file while gone goes. The read-only file is still
// deleted.
TEST_F(CleanPrivacyExamineTest, CleanRemovesFoldersOnlyWhenEmptyAndRetriesReadOnlyFiles) {
  Write(L"temp\\keep\\stay.txt", "stay");
  Write(L"temp\\gone\\inner\\x.txt", "x");
  Write(L"temp\\locked.txt", "ro");
  MakeReadOnly(L"temp\\locked.txt");
  const auto examine = MakeExamine();
  ASSERT_EQ(ScanPaths(*examine, kTraceTempFiles).size(), 6u);
  for (int i = 0; i < examine->GetCount(kTraceTempFiles); ++i) {
    const DetailPtr row = examine->GetDetail(kTraceTempFiles, i);
    if (row->GetDisplayText().ends_with(L"stay.txt")) row->SetChecked(false);
  }
  examine->Clean(kTraceTempFiles);
  EXPECT_TRUE(Exists(L"temp\\keep\\stay.txt"));
  EXPECT_TRUE(Exists(L"temp\\keep")) << "a folder that is not empty stays";
  EXPECT_FALSE(Exists(L"temp\\gone"));
  EXPECT_FALSE(Exists(L"temp\\locked.txt"));
}

TEST_F(CleanPrivacyExamineTest, EachTypeKeepsItsOwnRows) {
  Write(L"cache\\a.jpg", "a");
  Write(L"cache\\b.flv", "b");
  const auto examine = MakeExamine();
  ASSERT_EQ(ScanPaths(*examine, kTraceWebPictures).size(), 1u);
  const DetailPtr picture = examine->GetDetail(kTraceWebPictures, 0);
  ASSERT_EQ(ScanPaths(*examine, kTraceWebVideos).size(), 1u);
  // The same row object comes back, so scanning videos did not rebuild the picture rows.
  EXPECT_EQ(examine->GetDetail(kTraceWebPictures, 0), picture) << "a scan of videos leaves the pictures";

  // Each of these type values scans to nothing: S_OK with a count of 0, no rows, and a Clean that
  // succeeds without deleting.
  for (int type : {-1, 0, 1, 2, 7}) {
    int count = -1;
    EXPECT_EQ(examine->Scan(type, &count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(examine->GetCount(type), 0);
    EXPECT_EQ(examine->GetDetail(type, 0), nullptr);
    EXPECT_EQ(examine->Clean(type), S_OK);
  }
  // Indexes outside a type's rows give nullptr in both directions.
  EXPECT_EQ(examine->GetDetail(kTraceWebPictures, -1), nullptr);
  EXPECT_EQ(examine->GetDetail(kTraceWebPictures, 1), nullptr);
  // The Clean calls on those types left the picture file in place.
  EXPECT_TRUE(Exists(L"cache\\a.jpg"));
}

}  // namespace
}  // namespace velamen
