/*
 * Exercises the file-privacy rule and access-log stores directly, each test on a scratch registry.
 * AccessLogStore appends records from MakeAccessRecord as binary values under the log key and
 * keeps only the newest up to its capacity. LoadRuleBook and AddRule read and extend rules kept as
 * numbered subkeys. The last test writes damaged values by hand to show that loading skips them
 * and that new ids and serials come from what is stored, not from stale counters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/RegKey.h"
#include "suite/fileprivacy/AccessCheck.h"
#include "suite/fileprivacy/AccessLogStore.h"
#include "suite/fileprivacy/RuleStore.h"
#include "suite/fileprivacy/StoreKeys.h"
#include "tests/support/ScratchRegistry.h"

namespace velamen {
namespace {

using namespace fileprivacy;

class FilePrivacyStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(registry_.ok()); }
  test::ScratchRegistry registry_;
};

// Builds records that differ only by file, so tests can tell them apart by it.
AccessLogRecord RecordFor(const wchar_t* file) {
  Rule rule;
  rule.id = 1;
  rule.type = kUserRule;
  return MakeAccessRecord(rule, L"C:\\a.exe", file, kOperationRead, kAccessBlocked, 0);
}

TEST_F(FilePrivacyStoreTest, TheLogKeepsTheNewestRecordsUpToItsCapacity) {
  // Capacity 3 with five appends drops the oldest two while serials keep counting, so the first
  // record left is file 3 with serial 3.
  const AccessLogStore log(3);
  for (const wchar_t* file : {L"1", L"2", L"3", L"4", L"5"}) {
    AccessLogRecord record = RecordFor(file);
    ASSERT_TRUE(log.Append(record));
  }
  const std::vector<AccessLogRecord> records = log.ReadAll();
  ASSERT_EQ(3u, records.size());
  EXPECT_STREQ(L"3", records[0].file);
  EXPECT_EQ(3u, records[0].serial);
  EXPECT_STREQ(L"5", records[2].file);
  RegKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, kLogStoreKey, KEY_READ));
  // One value per kept record plus two counters shows the dropped records were deleted from the
  // key.
  EXPECT_EQ(5u, key.ValueNames().size()) << "three records and the two counters";
}

TEST_F(FilePrivacyStoreTest, LongPathsAreCutSoThatTheirTerminatorFits) {
  // 400 characters come out as 259, leaving the 260th slot of the field for the terminator.
  const std::wstring longPath(400, L'x');
  const AccessLogRecord record = RecordFor(longPath.c_str());
  EXPECT_EQ(std::wstring(259, L'x'), record.file);
}

TEST_F(FilePrivacyStoreTest, DamagedValuesAreReadAroundAndNoIdIsHandedOutTwice) {
  RegKey rules;
  ASSERT_EQ(ERROR_SUCCESS, rules.Create(HKEY_LOCAL_MACHINE, kRulesStoreKey, KEY_ALL_ACCESS));
  // NextRuleId 2 is below the stored id 9, so loading must raise it: the next rule gets 10.
  ASSERT_EQ(ERROR_SUCCESS, rules.WriteDword(L"NextRuleId", 2));  // lower than a stored id
  RegKey rule;
  ASSERT_EQ(ERROR_SUCCESS, rule.Create(rules.Get(), L"9", KEY_ALL_ACCESS));
  ASSERT_EQ(ERROR_SUCCESS, rule.WriteString(L"Path", L"C:\\Docs"));
  RegKey trusted;
  ASSERT_EQ(ERROR_SUCCESS, trusted.Create(rule.Get(), L"Trusted", KEY_ALL_ACCESS));
  // Trusted value names are entry numbers; 40 is kept and x, not a number, is skipped.
  ASSERT_EQ(ERROR_SUCCESS, trusted.WriteString(L"40", L"C:\\a.exe"));
  ASSERT_EQ(ERROR_SUCCESS, trusted.WriteString(L"x", L"C:\\b.exe"));
  RegKey pathless;
  // Subkey 12 has no Path and 007 has a leading zero; loading skips both, leaving only rule 9.
  ASSERT_EQ(ERROR_SUCCESS, pathless.Create(rules.Get(), L"12", KEY_ALL_ACCESS));
  RegKey odd;
  ASSERT_EQ(ERROR_SUCCESS, odd.Create(rules.Get(), L"007", KEY_ALL_ACCESS));
  ASSERT_EQ(ERROR_SUCCESS, odd.WriteString(L"Path", L"C:\\Odd"));

  RuleBook book = LoadRuleBook();
  ASSERT_EQ(1u, book.rules.size());
  EXPECT_EQ(9u, book.rules[0].id);
  ASSERT_EQ(1u, book.rules[0].trusted.size());
  bool changed = false;
  EXPECT_EQ(10u, AddRule(book, L"C:\\New", L"C:\\c.exe", kUserRule, L"", &changed));
  // The new rule's trusted program takes 41, one past the stored 40.
  EXPECT_EQ(41u, book.rules[1].trusted[0].number);

  RegKey log;
  ASSERT_EQ(ERROR_SUCCESS, log.Create(HKEY_LOCAL_MACHINE, kLogStoreKey, KEY_ALL_ACCESS));
  AccessLogRecord shortSize = RecordFor(L"short");
  // A size field that does not match the record and a one-byte value are both damaged; Append
  // still numbers past their value names, and ReadAll skips both.
  shortSize.size = 1000;
  ASSERT_EQ(ERROR_SUCCESS, log.WriteBinary(L"0000000001", &shortSize, sizeof(shortSize)));
  ASSERT_EQ(ERROR_SUCCESS, log.WriteBinary(L"0000000002", "x", 1));
  AccessLogRecord good = RecordFor(L"good");
  ASSERT_TRUE(AccessLogStore().Append(good));
  EXPECT_EQ(3u, good.serial) << "counters lost with the key are taken from the records";
  const std::vector<AccessLogRecord> records = AccessLogStore().ReadAll();
  ASSERT_EQ(1u, records.size());
  EXPECT_STREQ(L"good", records[0].file);
}

}  // namespace
}  // namespace velamen
