/*
 * Checks the clean-time record, an ini file that stores the Unix time of the last clean under a
 * [systempfiles] section with a time key, and decides through IntervalElapsed whether another
 * clean is due. A missing file, an empty path or a value that is not a number all read back as 0,
 * and 0 counts as never cleaned. A clean is due once 120 minutes have passed since the stored
 * time, and never while that time lies ahead of now. The default record path is derived from the
 * APPDATA environment variable.
 */
#include "clean/CleanTimeRecord.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace velamen {
namespace {

TEST(CleanTimeRecordTest, WritesTheFolderAndTheTimeAndReadsItBack) {
  test::ScratchFolder scratch;
  // The QorSafe folder does not exist yet, so the first write must make it.
  const CCleanTimeRecord record(scratch.Child(L"QorSafe\\QorCleanPrivacy.ini"));
  EXPECT_EQ(record.ReadTime(), 0) << "no file: never cleaned";
  EXPECT_TRUE(record.IntervalElapsed(CurrentUnixTime()));

  ASSERT_TRUE(record.WriteTime(1700000000));
  EXPECT_EQ(record.ReadTime(), 1700000000);
  std::ifstream file(scratch.path() / L"QorSafe" / L"QorCleanPrivacy.ini", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("[systempfiles]"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("time=1700000000"), std::string::npos) << text.str();

  // The boundary is 120 minutes: 1700000000 + 7140 seconds is still too early, while 1700000000 +
  // 7200 is due.
  EXPECT_FALSE(record.IntervalElapsed(1700000000 + 90 * 60));
  EXPECT_FALSE(record.IntervalElapsed(1700000000 + 119 * 60));
  EXPECT_TRUE(record.IntervalElapsed(1700000000 + 120 * 60));
  // A stored time three hours later than now does not count as elapsed.
  EXPECT_FALSE(record.IntervalElapsed(1700000000 - 3 * 3600)) << "a record from the future";
}

TEST(CleanTimeRecordTest, UnusableRecordsCountAsNeverCleaned) {
  test::ScratchFolder scratch;
  // The key exists but "soon" is not a number, so the record reads as never cleaned.
  scratch.WriteFile(L"odd.ini", "[systempfiles]\r\ntime=soon\r\n");
  EXPECT_EQ(CCleanTimeRecord(scratch.Child(L"odd.ini")).ReadTime(), 0);
  EXPECT_TRUE(CCleanTimeRecord(scratch.Child(L"odd.ini")).IntervalElapsed(CurrentUnixTime()));

  // With an empty path writes fail and reads give 0.
  const CCleanTimeRecord nowhere(L"");
  EXPECT_FALSE(nowhere.WriteTime(1700000000));
  EXPECT_EQ(nowhere.ReadTime(), 0);
  // Here several missing folder levels lie above the file, and the write fails rather than making
  // them all.
  EXPECT_FALSE(CCleanTimeRecord(scratch.Child(L"no\\such\\folder\\x.ini")).WriteTime(1));
}

TEST(CleanTimeRecordTest, LivesInTheUsersApplicationData) {
  test::ScratchFolder scratch;
  const std::wstring appData = scratch.path().wstring();
  wchar_t previous[MAX_PATH] = {};
  // The current APPDATA is saved so it can be put back at the end for later tests in the same
  // process.
  const bool hadAppData = ::GetEnvironmentVariableW(L"APPDATA", previous, MAX_PATH) > 0;
  ::SetEnvironmentVariableW(L"APPDATA", appData.c_str());
  EXPECT_EQ(DefaultCleanTimeRecordPath(), appData + L"\\QorSafe\\QorCleanPrivacy.ini");
  ::SetEnvironmentVariableW(L"APPDATA", nullptr);
  // Without APPDATA there is no default path, and the result is empty.
  EXPECT_EQ(DefaultCleanTimeRecordPath(), L"");
  ::SetEnvironmentVariableW(L"APPDATA", hadAppData ? previous : nullptr);
}

}  // namespace
}  // namespace velamen
