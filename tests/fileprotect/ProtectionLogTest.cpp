/*
 * Checks how protection log records become display rows, time texts, a sort order and trace lines,
 * and how ReadLogRecords drains an engine object's log enumeration. Record builds a record with
 * its size field set and its two path fields copied with a bound, kFormats holds the blocked and
 * let-through description formats, and a zero TIME_ZONE_INFORMATION gives UTC. RecordsObject
 * replays a vector of records through the begin, next and end calls and logs begin and end, so a
 * test can check the enumeration is closed.
 */
#include "fileprotect/ProtectionLog.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace velamen {
namespace {

using namespace fileprivacy;

// The record is zero-initialized and wcsncpy copies at most kLogPathChars - 1 characters, so the
// last character of each path field stays 0.
AccessLogRecord Record(LONGLONG time, const wchar_t* program, const wchar_t* file, DWORD operation, DWORD result) {
  AccessLogRecord record{};
  record.size = sizeof(record);
  record.time = time;
  wcsncpy(record.program, program, kLogPathChars - 1);
  wcsncpy(record.file, file, kLogPathChars - 1);
  record.operation = operation;
  record.result = result;
  return record;
}

// In both formats the first %s takes the result word and the second the operation word; the first
// format is used for blocked records, the second for records let through.
const LogDescriptionFormats kFormats{L"已%s程序%s文件", L"已%s：%s"};

TIME_ZONE_INFORMATION Utc() { return TIME_ZONE_INFORMATION{}; }

TEST(ProtectionLogTest, RowTextsFollowTheRecord) {
  const TIME_ZONE_INFORMATION utc = Utc();
  // 86400 + 3661 seconds is one day and 1:01:01 after the epoch, giving 1970-01-02 01:01:01; the
  // title is the program's name after its last backslash.
  const LogRow row =
      FormatLogRow(Record(86400 + 3661, L"C:\\Apps\\spy.exe", L"D:\\Docs\\a.txt", kOperationRead, kAccessBlocked),
                   kFormats, &utc);
  EXPECT_EQ(L"spy.exe", row.title);
  EXPECT_EQ(L"1970-01-02 01:01:01", row.time);
  EXPECT_EQ(L"已阻止程序读取文件", row.description);
  EXPECT_EQ(L"操作进程：C:\\Apps\\spy.exe", row.programLine);
  EXPECT_EQ(L"操作文件：D:\\Docs\\a.txt", row.fileLine);
}

// Operation 0 and a combination of two bits both leave the operation word empty, and a result
// other than blocked or let through gives an empty description.
TEST(ProtectionLogTest, WordsAndDescriptionsOfEveryOperationAndResult) {
  const struct {
    DWORD operation;
    DWORD result;
    const wchar_t* description;
  } cases[] = {
      {kOperationCreate, kAccessLetThrough, L"已放过：创建"},
      {kOperationOpen, kAccessBlocked, L"已阻止程序打开文件"},
      {kOperationWrite, kAccessLetThrough, L"已放过：写入"},
      {kOperationRename, kAccessLetThrough, L"已放过：重命名"},
      {kOperationDelete, kAccessBlocked, L"已阻止程序删除文件"},
      {kOperationCreate | kOperationOpen, kAccessBlocked, L"已阻止程序文件"},  // combined bits: no word
      {0, kAccessLetThrough, L"已放过："},
      {kOperationRead, 2, L""},  // neither blocked nor let through: no description
  };
  const TIME_ZONE_INFORMATION utc = Utc();
  for (const auto& c : cases) {
    EXPECT_EQ(c.description, FormatLogRow(Record(0, L"p.exe", L"f", c.operation, c.result), kFormats, &utc).description)
        << c.operation << L"/" << c.result;
  }
}

// Bias is in minutes and is subtracted from UTC, so -480 shows 0 as 08:00 and 300 shows it as
// 19:00 the day before.
TEST(ProtectionLogTest, TimeIsShownInTheLocalZone) {
  TIME_ZONE_INFORMATION eastEight{};
  eastEight.Bias = -480;
  const TIME_ZONE_INFORMATION utc = Utc();
  TIME_ZONE_INFORMATION westFive{};
  westFive.Bias = 300;
  EXPECT_EQ(L"1970-01-01 08:00:00", LogTimeText(0, &eastEight));
  EXPECT_EQ(L"1969-12-31 19:00:00", LogTimeText(0, &westFive));
  // 1700000000 seconds after the epoch is 2023-11-14 22:13:20 in UTC.
  EXPECT_EQ(L"2023-11-14 22:13:20", LogTimeText(1700000000, &utc));
  EXPECT_EQ(L"", LogTimeText(-20000000000LL, &eastEight)) << "before 1601";
  // The largest LONGLONG is out of range too and also gives an empty text.
  EXPECT_EQ(L"", LogTimeText(0x7FFFFFFFFFFFFFFFLL, &eastEight));
}

// Only times are collected, so the test does not fix which of the two records at time 5 comes
// first.
TEST(ProtectionLogTest, NewestFirstAndTheSameTimeSideBySide) {
  std::vector<AccessLogRecord> records = {Record(5, L"a", L"", 1, 0), Record(9, L"b", L"", 1, 0),
                                          Record(5, L"c", L"", 1, 0), Record(1, L"d", L"", 1, 0),
                                          Record(-3, L"e", L"", 1, 0)};
  SortNewestFirst(records);
  std::vector<LONGLONG> times;
  for (const AccessLogRecord& record : records) times.push_back(record.time);
  EXPECT_EQ((std::vector<LONGLONG>{9, 5, 5, 1, -3}), times);
}

// Both path fields are filled to their whole length without a terminator; the row must read
// exactly kLogPathChars characters and no further.
TEST(ProtectionLogTest, FieldsWithoutTerminatorAndSkinFormatsAreReadSafely) {
  AccessLogRecord record = Record(0, L"", L"", kOperationRead, kAccessBlocked);
  std::wmemset(record.program, L'p', kLogPathChars);
  std::wmemset(record.file, L'f', kLogPathChars);
  const TIME_ZONE_INFORMATION utc = Utc();
  const LogRow row = FormatLogRow(record, {L"%d %s%% %n %s %s", L""}, &utc);
  EXPECT_EQ(std::wstring(kLogPathChars, L'p'), row.title);
  EXPECT_EQ(L"操作文件：" + std::wstring(kLogPathChars, L'f'), row.fileLine);
  // Traced: the first two %s get the words, %% becomes a single %, and %d, %n and the third %s
  // stay as written.
  EXPECT_EQ(L"%d 阻止% %n 读取 %s", row.description) << "only two texts are placed; nothing else is interpreted";
}

TEST(ProtectionLogTest, TraceLineNamesEveryField) {
  AccessLogRecord record = Record(1700000000, L"C:\\p.exe", L"C:\\f.txt", kOperationWrite, kAccessBlocked);
  record.ruleId = 3;
  record.ruleType = 2;
  record.serial = 11;
  record.protection = 1;
  // The fields appear in brackets in a fixed order, starting with rule id and rule type and ending
  // with the raw time in seconds; kOperationWrite shows as 8.
  EXPECT_EQ(L"[3] [2] [C:\\p.exe] [11] [C:\\f.txt] [8] [1] [1700000000]", LogTraceLine(record));
}

// An engine object that hands out the records it is given.
class RecordsObject final : public IEngineObject {
 public:
  LONG __stdcall CheckAccess(const wchar_t*, const wchar_t*, DWORD) override { return E_NOTIMPL; }
  // A zero handle when there are no records lets the reader be tested on an empty log; otherwise
  // the handle is 77.
  LogEnumeration __stdcall BeginLogEnumeration(DWORD log, DWORD, DWORD) override {
    calls += L"begin(" + std::to_wstring(log) + L") ";
    next = 0;
    return records.empty() ? 0 : 77;
  }
  LONG __stdcall NextLogRecord(LogEnumeration enumeration, AccessLogRecord* record) override {
    // A wrong handle or a record whose size field is not set is refused, so the reader must set
    // size before each call.
    if (enumeration != 77 || record->size != sizeof(AccessLogRecord)) return E_INVALIDARG;
    // S_FALSE marks the end of the records.
    if (next == records.size()) return S_FALSE;
    *record = records[next++];
    return S_OK;
  }
  void __stdcall EndLogEnumeration(LogEnumeration enumeration) override {
    calls += L"end(" + std::to_wstring(enumeration) + L") ";
  }
  std::vector<AccessLogRecord> records;
  size_t next = 0;
  std::wstring calls;
};

// Covers an empty log, a null object and a log of two records read in the object's order.
TEST(ProtectionLogTest, ReadingTakesEveryRecordInTheObjectsOrderAndEndsTheEnumeration) {
  RecordsObject object;
  std::vector<std::wstring> traced;
  const auto trace = [&](const std::wstring& line) { traced.push_back(line); };
  EXPECT_TRUE(ReadLogRecords(&object, trace).empty());
  EXPECT_EQ(L"begin(1) ", object.calls) << "a zero handle is not ended";
  EXPECT_TRUE(ReadLogRecords(nullptr, trace).empty());

  object.records = {Record(1, L"a", L"x", 1, 0), Record(3, L"b", L"y", 2, 1)};
  object.calls.clear();
  const std::vector<AccessLogRecord> read = ReadLogRecords(&object, trace);
  ASSERT_EQ(2u, read.size());
  EXPECT_STREQ(L"a", read[0].program);
  EXPECT_STREQ(L"y", read[1].file);
  EXPECT_EQ(L"begin(1) end(77) ", object.calls);
  // Each record read is traced once.
  EXPECT_EQ(2u, traced.size());
}

}  // namespace
}  // namespace velamen
