/*
 * Tests the file-privacy plug-in loaded from the suite image on a scratch registry, reaching every
 * entry by ordinal only. The plug-in fixture reloads the module to show that protection switches
 * and rules persist. Its helpers wrap the add, remove, count and rule-document entries, and Rules
 * decodes the document from Base64 JSON. The engine fixture adds an engine object from another
 * entry, checks accesses against the rules in force, and reads the engine's access log through a
 * begin, next, end enumeration whose records need their size field set.
 */
#include "suite/fileprivacy/FilePrivacyContract.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstring>
#include <ctime>

#include "common/Base64.h"
#include "tests/suite/ImageModule.h"
#include "tests/support/ScratchRegistry.h"

namespace velamen {
namespace {

using namespace fileprivacy;

// Path below the image's suite folder, as LoadImageModule expects.
constexpr wchar_t kPlugin[] = L"sentinel\\FilePrivacy.nmx";

// The plug-in of the image on a scratch registry, reloaded at will to show
// what survives.
class FilePrivacyPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registry_.ok());
    // Reload does not check the load itself; the ASSERT after it stops the test when the plug-in
    // is missing.
    Reload();
    ASSERT_TRUE(plugin_);
  }

  void Reload() {
    // Releasing first lets the old copy unload before the next load, so state kept only in memory
    // does not carry over and what a test sees afterwards came from the registry.
    plugin_.reset();
    plugin_ = test::LoadImageModule(kPlugin);
  }

  template <typename Fn>
  Fn Entry(WORD ordinal) {
    // A missing ordinal records a non-fatal failure naming it, and null is returned.
    const Fn entry = test::ExportByOrdinal<Fn>(plugin_.get(), ordinal);
    EXPECT_NE(nullptr, entry) << ordinal;
    return entry;
  }

  // Returns the rule's id, or 0 when the rule is refused; the name is optional.
  DWORD Add(const wchar_t* path, const wchar_t* trusted, int type, const wchar_t* name = nullptr) {
    return Entry<AddRuleFn>(kAddRuleOrdinal)(path, trusted, type, name);
  }

  // Nonzero when something was removed; number and path name a trusted entry, or a rule by id.
  int Remove(DWORD number, const wchar_t* path) {
    return Entry<RemoveRuleOrEntryFn>(kRemoveRuleOrEntryOrdinal)(number, path);
  }

  ULONGLONG Count(WORD ordinal) {
    // Starts at 99 so an entry that never writes the count shows up as 99 rather than a plausible
    // 0.
    ULONGLONG count = 99;
    Entry<ProtectionCountFn>(ordinal)(&count);
    return count;
  }

  // The rule document of entry 101, decoded.
  Json::Value Rules() {
    // The entry hands out a plug-in-allocated wide string; it is copied before FreeRules releases
    // it.
    wchar_t* text = nullptr;
    EXPECT_NE(0, Entry<GetRulesFn>(kGetRulesOrdinal)(&text));
    if (text == nullptr) return {};
    const std::wstring wide(text);
    Entry<FreeRulesFn>(kFreeRulesOrdinal)(text);
    // Base64 text is ASCII, so narrowing each wchar_t to char keeps it intact.
    const std::string json = Base64Decode(std::string(wide.begin(), wide.end()));
    Json::Value document;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    EXPECT_TRUE(reader->parse(json.data(), json.data() + json.size(), &document, &errors)) << errors;
    return document;
  }

  test::ScratchRegistry registry_;
  ScopedModule plugin_;
};

TEST_F(FilePrivacyPluginTest, ExportsEveryEntryByNumberOnly) {
  const test::ExportTable table = test::ReadExportTable(plugin_.get());
  // An empty name set means no entry can be reached with GetProcAddress by name; ordinals come
  // only from slots with a nonzero address.
  EXPECT_TRUE(table.names.empty());
  EXPECT_EQ((std::set<WORD>{10, 11, 20, 21, 23, 30, 31, 33, 101, 102, 103, 104, 105, 106}), table.ordinals);
}

TEST_F(FilePrivacyPluginTest, SwitchesSurviveAReloadAndRefuseOtherValues) {
  // Each protection is off at first and turned on with 1, while values such as 2 or -1 are
  // refused. It is still on after a reload, which shows the refused values changed nothing.
  const struct {
    WORD switchOrdinal;
    WORD queryOrdinal;
  } protections[] = {{kSwitchFileProtectionOrdinal, kQueryFileProtectionOrdinal},
                     {kSwitchAccountProtectionOrdinal, kQueryAccountProtectionOrdinal}};
  for (const auto& protection : protections) {
    EXPECT_EQ(0, Entry<QueryProtectionFn>(protection.queryOrdinal)()) << "off until switched on";
    EXPECT_NE(0, Entry<SwitchProtectionFn>(protection.switchOrdinal)(1));
    EXPECT_EQ(0, Entry<SwitchProtectionFn>(protection.switchOrdinal)(2));
    EXPECT_EQ(0, Entry<SwitchProtectionFn>(protection.switchOrdinal)(-1));
    Reload();
    EXPECT_NE(0, Entry<QueryProtectionFn>(protection.queryOrdinal)()) << protection.queryOrdinal;
  }
  // Switching file protection off leaves account protection on; no access has been checked yet, so
  // both counters are 0.
  EXPECT_NE(0, Entry<SwitchProtectionFn>(kSwitchFileProtectionOrdinal)(0));
  EXPECT_EQ(0, Entry<QueryProtectionFn>(kQueryFileProtectionOrdinal)());
  EXPECT_NE(0, Entry<QueryProtectionFn>(kQueryAccountProtectionOrdinal)()) << "the switches are separate";
  EXPECT_EQ(0u, Count(kFileProtectionCountOrdinal));
  EXPECT_EQ(0u, Count(kAccountProtectionCountOrdinal));
}

TEST_F(FilePrivacyPluginTest, RulesAreNumberedKeptAcrossReloadsAndHandedOutAsTheDocument) {
  // In a fresh registry ids start at 1 and count up.
  EXPECT_EQ(1u, Add(L"C:\\Docs", nullptr, kUserRule));
  EXPECT_EQ(2u, Add(L"C:\\Mail\\data.db", L"C:\\Mail\\mail.exe", kBuiltInRule, L"邮件"));
  // The same path (in any case) is the same rule; it gains trusted programs once each.
  EXPECT_EQ(2u, Add(L"c:\\mail\\DATA.db", L"C:\\Mail\\sync.exe", kBuiltInRule, L"other"));
  // Repeating a trusted program in another case adds nothing, so the rule keeps two trusted
  // entries.
  EXPECT_EQ(2u, Add(L"C:\\Mail\\data.db", L"C:\\MAIL\\mail.exe", kBuiltInRule, L"邮件"));
  // A null or empty path and a type outside the accepted ones (3 and -1 here) all give id 0.
  for (const auto& bad : {std::pair<const wchar_t*, int>{nullptr, kUserRule}, {L"", kUserRule}, {L"C:\\x", 3},
                          {L"C:\\x", -1}}) {
    EXPECT_EQ(0u, Add(bad.first, nullptr, bad.second)) << bad.second;
  }
  // Disabling rule 1 succeeds; enabling the unknown id 7 fails.
  EXPECT_NE(0, Entry<SetRuleEnabledFn>(kDisableRuleOrdinal)(1));
  EXPECT_EQ(0, Entry<SetRuleEnabledFn>(kEnableRuleOrdinal)(7));

  Reload();
  const Json::Value rules = Rules()[kRulesKey];
  ASSERT_TRUE(rules.isArray());
  ASSERT_EQ(2u, rules.size());
  EXPECT_EQ(1u, rules[0][kRuleIdKey].asUInt());
  EXPECT_FALSE(rules[0].isMember(kRuleNameKey)) << "a rule without a name has no name key";
  EXPECT_EQ("C:\\Docs", rules[0][kRulePathKey].asString());
  EXPECT_EQ(2u, rules[0][kRuleTypeKey].asUInt());
  EXPECT_FALSE(rules[0][kRuleEnabledKey].asBool());
  // Trusted and blocked lists appear as empty arrays, not missing keys, when a rule has none.
  EXPECT_TRUE(rules[0][kRuleTrustedKey].isArray() && rules[0][kRuleTrustedKey].empty());
  EXPECT_TRUE(rules[0][kRuleBlockedKey].isArray() && rules[0][kRuleBlockedKey].empty());

  const Json::Value& mail = rules[1];
  EXPECT_EQ(2u, mail[kRuleIdKey].asUInt());
  EXPECT_EQ(1u, mail[kRuleTypeKey].asUInt());
  EXPECT_TRUE(mail[kRuleEnabledKey].asBool());
  // The buffer is zeroed and one byte short of its size is passed, so the converted name stays
  // terminated.
  char ansiName[16] = {};
  ::WideCharToMultiByte(CP_THREAD_ACP, 0, L"邮件", -1, ansiName, sizeof(ansiName) - 1, nullptr, nullptr);
  EXPECT_EQ(ansiName, mail[kRuleNameKey].asString()) << "strings travel in the thread's ANSI code page";
  ASSERT_EQ(2u, mail[kRuleTrustedKey].size());
  // Trusted programs keep the spelling and order they were first added in; the later
  // differently-cased mail.exe did not replace it.
  EXPECT_EQ("C:\\Mail\\mail.exe", mail[kRuleTrustedKey][0][kTrustedPathKey].asString());
  EXPECT_EQ("C:\\Mail\\sync.exe", mail[kRuleTrustedKey][1][kTrustedPathKey].asString());
  const DWORD syncNumber = mail[kRuleTrustedKey][1][kTrustedNumberKey].asUInt();
  // Each trusted entry has its own number, which the removals below use.
  EXPECT_NE(mail[kRuleTrustedKey][0][kTrustedNumberKey].asUInt(), syncNumber);

  // Entries go by number and path; a rule by its id with an empty path.
  EXPECT_EQ(0, Remove(syncNumber, L"C:\\Mail\\mail.exe"));
  EXPECT_NE(0, Remove(syncNumber, L"c:\\mail\\SYNC.exe"));
  EXPECT_NE(0, Remove(1, L""));
  EXPECT_EQ(0, Remove(1, nullptr));
  // Only the mail rule is left, with mail.exe as its one trusted entry.
  const Json::Value left = Rules()[kRulesKey];
  ASSERT_EQ(1u, left.size());
  EXPECT_EQ(1u, left[0][kRuleTrustedKey].size());
  // Rule 1 was removed, yet the re-added path gets 3, one past the highest id handed out so far.
  EXPECT_EQ(3u, Add(L"C:\\Docs", nullptr, kUserRule)) << "ids are not handed out twice";
}

// Adds one engine object per test, created after the plug-in loads and released in TearDown
// through the plug-in's own entry.
class FilePrivacyEngineObjectTest : public FilePrivacyPluginTest {
 protected:
  void SetUp() override {
    FilePrivacyPluginTest::SetUp();
    engine_ = Entry<CreateEngineFn>(kCreateEngineOrdinal)();
    ASSERT_NE(nullptr, engine_);
  }
  void TearDown() override {
    // engine_ stays null when SetUp failed before creating it, so the release is skipped.
    if (engine_ != nullptr) Entry<ReleaseEngineFn>(kReleaseEngineOrdinal)(engine_);
  }

  // The engine's log as its operations 1 to 3 hand it out.
  std::vector<AccessLogRecord> ReadLog() {
    // Begin gives 0 when there is nothing to enumerate. Each record is zeroed and given its size
    // before NextLogRecord, which refuses it otherwise. The loop stops at the first answer other
    // than S_OK, and End is called for every handle begun.
    std::vector<AccessLogRecord> records;
    const LogEnumeration enumeration = engine_->BeginLogEnumeration(kAccessLog, 0, 0);
    if (enumeration == 0) return records;
    for (;;) {
      AccessLogRecord record;
      std::memset(&record, 0, sizeof(record));
      record.size = sizeof(record);
      if (engine_->NextLogRecord(enumeration, &record) != S_OK) break;
      records.push_back(record);
    }
    engine_->EndLogEnumeration(enumeration);
    return records;
  }

  IEngineObject* engine_ = nullptr;
};

TEST_F(FilePrivacyEngineObjectTest, RulesInForceDecideAccessesAndTheLogKeepsEveryCoveredOne) {
  // The docs rule trusts editor.exe; the mail rule is built-in and only in force once account
  // protection is on.
  const DWORD docs = Add(L"C:\\Docs", L"C:\\Apps\\editor.exe", kUserRule);
  const DWORD mail = Add(L"C:\\Mail", nullptr, kBuiltInRule);
  ASSERT_NE(0, Entry<SwitchProtectionFn>(kSwitchFileProtectionOrdinal)(1));
  // Taken after switching on, so every logged time must lie between this and the moment of the
  // check.
  const std::time_t before = std::time(nullptr);

  // Program and file match in any case, and the rule folder itself is covered; DocsOld merely
  // shares a prefix with Docs and is not covered, so paths match on whole components.
  const struct {
    const wchar_t* program;
    const wchar_t* file;
    DWORD operation;
    LONG expected;
  } accesses[] = {
      {L"C:\\Bad\\spy.exe", L"C:\\Docs\\plan.txt", kOperationRead, kAccessBlocked},
      {L"c:\\apps\\EDITOR.exe", L"C:\\docs\\plan.txt", kOperationWrite, kAccessLetThrough},
      {L"C:\\Bad\\spy.exe", L"C:\\Docs", kOperationDelete, kAccessBlocked},
      {L"C:\\Bad\\spy.exe", L"C:\\DocsOld\\plan.txt", kOperationRead, kAccessLetThrough},  // not covered
      {L"C:\\Bad\\spy.exe", L"C:\\Mail\\inbox", kOperationOpen, kAccessLetThrough},      // account protection off
  };
  for (const auto& access : accesses) {
    EXPECT_EQ(access.expected, engine_->CheckAccess(access.program, access.file, access.operation)) << access.file;
  }
  // A null program or an empty file gives E_INVALIDARG, and neither is logged.
  EXPECT_EQ(E_INVALIDARG, engine_->CheckAccess(nullptr, L"C:\\Docs\\a", kOperationRead));
  EXPECT_EQ(E_INVALIDARG, engine_->CheckAccess(L"C:\\a.exe", L"", kOperationRead));

  // The three covered accesses are the blocked read, the let-through write and the blocked delete,
  // so covered accesses are logged whether blocked or not.
  const std::vector<AccessLogRecord> log = ReadLog();
  ASSERT_EQ(3u, log.size()) << "only accesses a rule in force covered are logged";
  const AccessLogRecord& first = log[0];
  const auto* bytes = reinterpret_cast<const BYTE*>(&first);
  // Copies the DWORD at a byte offset instead of casting the pointer.
  const auto at = [bytes](size_t offset) {
    DWORD value;
    std::memcpy(&value, bytes + offset, sizeof(value));
    return value;
  };
  LONGLONG time;
  std::memcpy(&time, bytes + 8, sizeof(time));
  // Fields are read by offset so the binary layout is fixed: size 1080 at 0, 0 at 4, a 64-bit time
  // in seconds at 8, rule id and type at 16 and 20. The program runs from 24 and the file from
  // 548, each 520 bytes or 260 wide characters, with DWORDs at 544 and 1068 to 1076.
  EXPECT_EQ(1080u, at(0));
  EXPECT_EQ(0u, at(4));
  EXPECT_GE(time, before);
  EXPECT_LE(time, std::time(nullptr));
  EXPECT_EQ(docs, at(16));
  EXPECT_EQ(static_cast<DWORD>(kUserRule), at(20));
  EXPECT_STREQ(L"C:\\Bad\\spy.exe", reinterpret_cast<const wchar_t*>(bytes + 24));
  EXPECT_EQ(1u, at(544));
  EXPECT_STREQ(L"C:\\Docs\\plan.txt", reinterpret_cast<const wchar_t*>(bytes + 548));
  EXPECT_EQ(static_cast<DWORD>(kOperationRead), at(1068));
  EXPECT_EQ(static_cast<DWORD>(kFileProtection), at(1072));
  EXPECT_EQ(static_cast<DWORD>(kAccessBlocked), at(1076));
  // The second record is the let-through write with serial 2, the third the delete.
  EXPECT_EQ(static_cast<DWORD>(kAccessLetThrough), log[1].result);
  EXPECT_EQ(2u, log[1].serial);
  EXPECT_EQ(static_cast<DWORD>(kOperationDelete), log[2].operation);

  // The file-protection count is 2, the two blocked accesses; the let-through write is not
  // counted.
  EXPECT_EQ(2u, Count(kFileProtectionCountOrdinal));
  EXPECT_EQ(0u, Count(kAccountProtectionCountOrdinal));
  // The blocked program is listed once on the rule that blocked it.
  const Json::Value rules = Rules()[kRulesKey];
  // Rule 0 is Docs, which blocked spy.exe twice yet lists it once; the mail rule was not in force
  // and blocked nothing.
  ASSERT_EQ(1u, rules[0][kRuleBlockedKey].size());
  EXPECT_EQ("C:\\Bad\\spy.exe", rules[0][kRuleBlockedKey][0][kBlockedPathKey].asString());
  EXPECT_TRUE(rules[1][kRuleBlockedKey].empty());

  // Account protection puts the built-in rule in force.
  ASSERT_NE(0, Entry<SwitchProtectionFn>(kSwitchAccountProtectionOrdinal)(1));
  // The open that was let through before is now blocked, counted for account protection and logged
  // with the mail rule's id.
  EXPECT_EQ(kAccessBlocked, engine_->CheckAccess(L"C:\\Bad\\spy.exe", L"C:\\Mail\\inbox", kOperationOpen));
  EXPECT_EQ(1u, Count(kAccountProtectionCountOrdinal));
  EXPECT_EQ(mail, ReadLog().back().ruleId);
}

TEST_F(FilePrivacyEngineObjectTest, LogEnumerationRefusesWhatItDidNotHandOut) {
  EXPECT_EQ(0u, engine_->BeginLogEnumeration(kAccessLog, 0, 0)) << "an empty log has nothing to enumerate";
  ASSERT_NE(0u, Add(L"C:\\Docs", nullptr, kUserRule));
  ASSERT_NE(0, Entry<SwitchProtectionFn>(kSwitchFileProtectionOrdinal)(1));
  ASSERT_EQ(kAccessBlocked, engine_->CheckAccess(L"C:\\spy.exe", L"C:\\Docs\\a", kOperationRead));

  // An unknown log kind (2) and a nonzero second argument both give 0.
  EXPECT_EQ(0u, engine_->BeginLogEnumeration(2, 0, 0));
  EXPECT_EQ(0u, engine_->BeginLogEnumeration(kAccessLog, 1, 0));
  const LogEnumeration enumeration = engine_->BeginLogEnumeration(kAccessLog, 0, 0);
  ASSERT_NE(0u, enumeration);
  AccessLogRecord record;
  std::memset(&record, 0, sizeof(record));
  // The record was zeroed, so its size is 0.
  EXPECT_EQ(E_INVALIDARG, engine_->NextLogRecord(enumeration, &record)) << "the size field must be set";
  record.size = sizeof(record);
  EXPECT_EQ(E_INVALIDARG, engine_->NextLogRecord(enumeration, nullptr));
  // enumeration + 1 is a handle never handed out.
  EXPECT_EQ(E_INVALIDARG, engine_->NextLogRecord(enumeration + 1, &record));
  EXPECT_EQ(S_OK, engine_->NextLogRecord(enumeration, &record));
  // The log holds one record, so the second call reports the end with S_FALSE.
  EXPECT_EQ(S_FALSE, engine_->NextLogRecord(enumeration, &record));
  engine_->EndLogEnumeration(enumeration);
  // Ending the same enumeration twice must do no harm; afterwards the handle is refused.
  engine_->EndLogEnumeration(enumeration);
  EXPECT_EQ(E_INVALIDARG, engine_->NextLogRecord(enumeration, &record)) << "an ended enumeration is gone";

  // Pointers the plug-in never handed out are not freed.
  Entry<ReleaseEngineFn>(kReleaseEngineOrdinal)(reinterpret_cast<IEngineObject*>(&record));
  // record.program is a buffer inside a local record, never allocated by the plug-in.
  Entry<FreeRulesFn>(kFreeRulesOrdinal)(record.program);
  const LogEnumeration again = engine_->BeginLogEnumeration(kAccessLog, 0, 0);
  EXPECT_NE(0u, again) << "the engine is still there";
  engine_->EndLogEnumeration(again);
}

}  // namespace
}  // namespace velamen
