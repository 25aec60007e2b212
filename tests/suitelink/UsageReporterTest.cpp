/*
 * Checks the shared usage reporter end to end through the fixture's scratch registry and data
 * folder. Each test starts the singleton with a library path, a version string and a loader
 * callback, queues records with QueueUsageReport, stops it and reads back the JSON-lines outbox.
 * The tests cover delivery order and field layout, dropping records while stopped, holding records
 * while the loader blocks, a library that cannot be loaded, and a send that never gets an answer.
 * TearDown always stops the singleton, so every test begins with a stopped reporter.
 */
#include "suitelink/UsageReporter.h"

#include <gtest/gtest.h>

#include "common/RegKey.h"
#include "tests/support/SuiteDataFixture.h"
#include "tests/support/TestHttpServer.h"

namespace velamen {
namespace {

// Loader callbacks handed to Start: PlainLoad really loads the path, while RefuseLoad returns an
// empty module so a failed load can be reproduced without a missing file.
ScopedModule PlainLoad(const std::wstring& path) { return ScopedModule(::LoadLibraryW(path.c_str())); }
ScopedModule RefuseLoad(const std::wstring&) { return ScopedModule(); }

std::string Utf8(const std::wstring& text) {
  std::string out;
  // Each wide character is narrowed by truncation, so the result matches the UTF-8 text the outbox
  // holds only for ASCII.
  for (wchar_t c : text) out.push_back(static_cast<char>(c));  // ASCII test values only
  return out;
}

class UsageReporterTest : public test::SuiteDataFixture {
 protected:
  // The reporter is stopped before the base tear-down clears LOCALAPPDATA.
  void TearDown() override {
    UsageReporter::Instance().Stop();
    SuiteDataFixture::TearDown();
  }
  // A reference to the process-wide instance, so its started state carries from one test to the
  // next unless it is stopped.
  UsageReporter& reporter_ = UsageReporter::Instance();
};

TEST_F(UsageReporterTest, StopDeliversEveryRecordQueuedBeforeIt) {
  ASSERT_TRUE(reporter_.Start(SuiteLibrary(L"Dureviv.dll"), L"1.2.3.4", PlainLoad));
  EXPECT_TRUE(reporter_.IsStarted());
  EXPECT_FALSE(reporter_.Start(SuiteLibrary(L"Dureviv.dll"), L"9", PlainLoad)) << "already started";
  constexpr int kRecords = 40;
  for (int i = 0; i < kRecords; ++i) {
    if (i % 2 == 0) {
      QueueUsageReport(L"value" + std::to_wstring(i));
    } else {
      QueueUsageReport(L"value" + std::to_wstring(i), L"detail" + std::to_wstring(i));
    }
  }
  // Stop with the longer wait answers true only when the worker ended within it, here after
  // sending all 40 queued records.
  EXPECT_TRUE(reporter_.Stop(kUsageStopWaitMs)) << "the worker ends once the queue is drained";
  EXPECT_FALSE(reporter_.IsStarted());

  const std::vector<Json::Value> records = OutboxRecords();
  ASSERT_EQ(static_cast<size_t>(kRecords), records.size());
  for (int i = 0; i < kRecords; ++i) {
    const Json::Value& record = records[static_cast<size_t>(i)];
    EXPECT_EQ("Qorsafe", record["product"].asString());
    EXPECT_EQ("advtool", record["channel"].asString());
    EXPECT_TRUE(record["time"].isString());
    const Json::Value& fields = record["fields"];
    EXPECT_EQ("privacy", fields["a"].asString());
    EXPECT_EQ(Utf8(L"value" + std::to_wstring(i)), fields["b"].asString());
    EXPECT_EQ("1.2.3.4", fields["c"].asString());
    if (i % 2 == 0) {
      EXPECT_FALSE(fields.isMember("d")) << i;
    } else {
      EXPECT_EQ(Utf8(L"detail" + std::to_wstring(i)), fields["d"].asString());
    }
    // Even records carry only a, b and c, while odd ones add d; for example i = 1 gives b
    // "value1", d "detail1" and four fields.
    EXPECT_EQ(i % 2 == 0 ? 3u : 4u, fields.size());
  }
}

// Records queued before Start or after Stop leave nothing, so only the one queued while running
// reaches the outbox.
TEST_F(UsageReporterTest, NothingIsReportedWhileTheReporterIsNotRunning) {
  EXPECT_TRUE(reporter_.Stop()) << "stopping a reporter that never started";
  QueueUsageReport(L"before_start");
  ASSERT_TRUE(reporter_.Start(SuiteLibrary(L"Dureviv.dll"), L"1.0.0.0", PlainLoad));
  QueueUsageReport(L"while_running");
  ASSERT_TRUE(reporter_.Stop());
  QueueUsageReport(L"after_stop");

  const std::vector<Json::Value> records = OutboxRecords();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ("while_running", records[0]["fields"]["b"].asString());
}

TEST_F(UsageReporterTest, RecordsQueuedWhileTheLoaderIsHeldAreSentOnceItReturns) {
  // A manual-reset event that starts unsignalled; the loader below blocks on it until the test
  // sets it.
  const ScopedHandle release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(release);
  ASSERT_TRUE(reporter_.Start(SuiteLibrary(L"Dureviv.dll"), L"1.0.0.0", [&release](const std::wstring& path) {
    ::WaitForSingleObject(release.get(), INFINITE);
    return PlainLoad(path);
  }));
  QueueUsageReport(L"first");
  QueueUsageReport(L"second", L"detail");
  // While the loader is held nothing may be written, yet both records must still arrive, in queue
  // order, once it returns.
  EXPECT_TRUE(OutboxText().empty());
  ::SetEvent(release.get());
  EXPECT_TRUE(reporter_.Stop(kUsageStopWaitMs));
  const std::vector<Json::Value> records = OutboxRecords();
  ASSERT_EQ(2u, records.size());
  EXPECT_EQ("first", records[0]["fields"]["b"].asString());
  EXPECT_EQ("second", records[1]["fields"]["b"].asString());
}

// Both a loader that refuses and a path to a library that does not exist still let Start succeed
// and Stop end the worker, and neither leaves an outbox.
TEST_F(UsageReporterTest, AnUnloadableLibraryEndsTheWorkerQuietly) {
  ASSERT_TRUE(reporter_.Start(SuiteLibrary(L"Dureviv.dll"), L"1.0.0.0", RefuseLoad));
  QueueUsageReport(L"lost");
  EXPECT_TRUE(reporter_.Stop(kUsageStopWaitMs));
  ASSERT_TRUE(reporter_.Start(SuiteLibrary(L"NoSuchLibrary.dll"), L"1.0.0.0", PlainLoad));
  QueueUsageReport(L"lost");
  EXPECT_TRUE(reporter_.Stop(kUsageStopWaitMs));
  EXPECT_TRUE(OutboxText().empty());
}

TEST_F(UsageReporterTest, AWorkerStuckInASendIsAbandonedAndKeepsItsRecord) {
  // Status 0 makes the server accept the connection and never answer, so the worker stays inside
  // its send.
  test::TestHttpServer silent(0);
  ASSERT_TRUE(silent.ok());
  RegKey key;
  // This key lands in the fixture's scratch HKEY_CURRENT_USER, which points the reporter at the
  // silent server.
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, L"Software\\QorSafe\\Usage", KEY_SET_VALUE));
  ASSERT_EQ(ERROR_SUCCESS, key.WriteString(L"CollectorUrl", silent.Url()));

  ASSERT_TRUE(reporter_.Start(SuiteLibrary(L"Dureviv.dll"), L"1.0.0.0", PlainLoad));
  QueueUsageReport(L"slow");
  ASSERT_TRUE(silent.WaitForConnection(10000)) << "the worker never got into the send";
  // The short wait runs out while the send is pending, so Stop answers false, yet the reporter
  // still counts as stopped.
  EXPECT_FALSE(reporter_.Stop(100)) << "abandoned, not waited for";
  EXPECT_FALSE(reporter_.IsStarted());

  // The send gives up after its own time-out and keeps the record.
  for (int i = 0; i < 200 && OutboxText().empty(); ++i) ::Sleep(50);
  // The polling loop above gives the abandoned send up to 200 × 50 ms = 10 s to write its record
  // back.
  const std::vector<Json::Value> records = OutboxRecords();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ("slow", records[0]["fields"]["b"].asString());
}

}  // namespace
}  // namespace velamen
