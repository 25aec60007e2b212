/*
 * Loads the library from the suite folder, resolves its create and destroy exports, and drives
 * usage-report objects through them. The tests check what lands in the outbox and what reaches an
 * HTTP collector whose URL is set in the current user's registry. They also check how bad
 * arguments are refused, how a separate utility object records a run's start time and length in
 * the registry, and that the launch export starts a child process.
 */
#include "suite/dureviv/DurevivContract.h"

#include <gtest/gtest.h>

#include "common/ComPtr.h"
#include "common/RegKey.h"
#include "common/UniqueHandle.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SuiteDataFixture.h"
#include "tests/support/TestHttpServer.h"

namespace velamen {
namespace {

using namespace dureviv;

// Casts through void* so one helper can yield a function pointer of any signature; a missing
// export gives null, which callers assert against.
template <typename Fn>
Fn Export(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

class DurevivTest : public test::SuiteDataFixture {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so create_ and destroy_ are non-null
  // in every test body that runs.
  void SetUp() override {
    SuiteDataFixture::SetUp();
    // module_ owns the loaded library for the fixture's lifetime; the resolved exports are only
    // valid while it stays loaded.
    module_.reset(::LoadLibraryW(SuiteLibrary(L"Dureviv.dll").c_str()));
    ASSERT_TRUE(module_);
    create_ = Export<CreateReportObjectFn>(module_.get(), kCreateReportObjectExport);
    destroy_ = Export<DestroyReportObjectFn>(module_.get(), kDestroyReportObjectExport);
    ASSERT_NE(nullptr, create_);
    ASSERT_NE(nullptr, destroy_);
  }

  // Sends one record with the fields a=privacy, b=<b> through a fresh object.
  HRESULT SendRecord(const wchar_t* b) {
    // EXPECT rather than ASSERT lets this non-void helper return; a null report yields E_FAIL so
    // callers see a failure instead of dereferencing it.
    IUsageReport* report = nullptr;
    EXPECT_EQ(S_OK, create_(kClsidUsageReport, &report));
    if (report == nullptr) return E_FAIL;
    EXPECT_EQ(S_OK, report->SetProductId(L"Qorsafe"));
    EXPECT_EQ(S_OK, report->SetChannelId(L"advtool"));
    EXPECT_EQ(S_OK, report->AddField(L"b", b, 0));
    EXPECT_EQ(S_OK, report->AddField(L"a", L"privacy", 0));
    const HRESULT result = report->Send(3000);
    // The object is destroyed through the library's own export whatever Send returned.
    destroy_(report);
    return result;
  }

  // ASSERT inside a void helper only leaves the helper, so a caller keeps running after a failed
  // registry write.
  void SetCollector(const std::wstring& url) {
    RegKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, L"Software\\QorSafe\\Usage", KEY_SET_VALUE));
    ASSERT_EQ(ERROR_SUCCESS, key.WriteString(L"CollectorUrl", url));
  }

  ScopedModule module_;
  CreateReportObjectFn create_ = nullptr;
  DestroyReportObjectFn destroy_ = nullptr;
};

// With no collector set, Send still returns S_OK; the first value holds a newline, quotes and
// non-ASCII text and must come back unchanged, so a one-line-per-record outbox has to escape them.
TEST_F(DurevivTest, WithoutACollectorEachRecordIsOneOutboxLine) {
  EXPECT_EQ(S_OK, SendRecord(L"中文\nsecond line \"quoted\""));
  EXPECT_EQ(S_OK, SendRecord(L"tab_main"));
  const std::vector<Json::Value> records = OutboxRecords();
  ASSERT_EQ(2u, records.size());
  EXPECT_EQ("中文\nsecond line \"quoted\"", records[0]["fields"]["b"].asString());
  EXPECT_EQ("tab_main", records[1]["fields"]["b"].asString());
  // jsoncpp lists object members sorted, so this checks that exactly the two fields were stored,
  // not the order in which they were added.
  EXPECT_EQ(std::vector<std::string>({"a", "b"}), records[1]["fields"].getMemberNames());
  EXPECT_EQ("Qorsafe", records[1]["product"].asString());
  EXPECT_EQ("advtool", records[1]["channel"].asString());
}

// Only what the collector did not accept waits in the outbox.
TEST_F(DurevivTest, TheOutboxKeepsWhatTheCollectorRefused) {
  // The outbox is not cleared between cases, so keptSoFar accumulates: after 200 and 204 it is 0,
  // after 500 it is 1, after 404 it is 2.
  const struct {
    int status;
    HRESULT result;
    bool kept;
  } cases[] = {{200, S_OK, false}, {204, S_OK, false}, {500, S_FALSE, true}, {404, S_FALSE, true}};
  size_t keptSoFar = 0;
  for (const auto& c : cases) {
    test::TestHttpServer collector(c.status);
    ASSERT_TRUE(collector.ok());
    SetCollector(collector.Url());
    const std::wstring value = L"status" + std::to_wstring(c.status);
    EXPECT_EQ(c.result, SendRecord(value.c_str())) << c.status;
    // The body must reach the collector even when the collector refuses it, so a refusal is not a
    // failure to send.
    EXPECT_NE(std::string::npos, collector.ReceivedBody().find("\"b\":\"status" + std::to_string(c.status) + "\""));
    if (c.kept) ++keptSoFar;
    const std::vector<Json::Value> records = OutboxRecords();
    ASSERT_EQ(keptSoFar, records.size()) << c.status;
    if (c.kept) {
      // The newest refused record is appended at the end of the outbox.
      EXPECT_EQ("status" + std::to_string(c.status), records.back()["fields"]["b"].asString());
    }
  }
}

TEST_F(DurevivTest, BadArgumentsAreRefused) {
  IUsageReport* report = nullptr;
  // An interface id given where a class id belongs is refused, and the out pointer is left null.
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, create_(kIidUtility, &report));
  EXPECT_EQ(nullptr, report);
  EXPECT_EQ(E_POINTER, create_(kClsidUsageReport, nullptr));
  ASSERT_EQ(S_OK, create_(kClsidUsageReport, &report));
  // 0xD800 is a high surrogate with no low surrogate after it, so the value is not well-formed
  // UTF-16.
  const wchar_t loneSurrogate[] = {0xD800, L'x', 0};
  // A nonzero third argument is refused; only 0 is accepted in these tests.
  EXPECT_EQ(E_INVALIDARG, report->AddField(L"b", L"v", 1));
  EXPECT_EQ(E_INVALIDARG, report->AddField(L"", L"v", 0));
  EXPECT_EQ(E_INVALIDARG, report->AddField(nullptr, L"v", 0));
  EXPECT_EQ(E_INVALIDARG, report->AddField(L"b", loneSurrogate, 0));
  EXPECT_EQ(E_INVALIDARG, report->SetProductId(nullptr));
  destroy_(report);
}

TEST_F(DurevivTest, TheUtilityObjectRecordsTheRun) {
  const auto createObject = Export<CreateObjectFn>(module_.get(), kCreateObjectExport);
  ASSERT_NE(nullptr, createObject);
  ComPtr<IUtility> utility;
  // CreateObject answers the other way round from the report factory: the report class id gives
  // E_NOINTERFACE, the utility id succeeds.
  EXPECT_EQ(E_NOINTERFACE, createObject(kClsidUsageReport, utility.PutVoid()));
  ASSERT_EQ(S_OK, createObject(kIidUtility, utility.PutVoid()));
  FILETIME start = {};
  // GetStartTime fails before Init; a second Init or Uninit returns S_FALSE rather than failing.
  EXPECT_EQ(E_UNEXPECTED, utility->GetStartTime(&start));
  EXPECT_EQ(S_OK, utility->Init());
  EXPECT_EQ(S_FALSE, utility->Init());
  EXPECT_EQ(S_OK, utility->GetStartTime(&start));
  EXPECT_EQ(S_OK, utility->Uninit());
  EXPECT_EQ(S_FALSE, utility->Uninit());

  // Uninit has written the run: LastStart is the start FILETIME as one 64-bit value, high DWORD
  // shifted 32 left and OR-ed with the low one, and LastRunSeconds stays below 60 for a run this
  // short.
  RegKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, L"Software\\QorSafe\\Usage", KEY_QUERY_VALUE));
  ULONGLONG recorded = 0;
  // MAXDWORD is not below 60, so a read that leaves seconds untouched fails the comparison.
  DWORD seconds = MAXDWORD;
  EXPECT_EQ(ERROR_SUCCESS, key.ReadQword(L"LastStart", &recorded));
  EXPECT_EQ((static_cast<ULONGLONG>(start.dwHighDateTime) << 32) | start.dwLowDateTime, recorded);
  EXPECT_EQ(ERROR_SUCCESS, key.ReadDword(L"LastRunSeconds", &seconds));
  EXPECT_LT(seconds, 60u);
}

TEST_F(DurevivTest, LaunchProcessAsUserStartsTheProgram) {
  const auto launch = Export<LaunchProcessAsUserFn>(module_.get(), kLaunchProcessAsUserExport);
  ASSERT_NE(nullptr, launch);
  // The path is quoted so spaces in it don't split the command line; data() gives the writable
  // buffer that CreateProcessW-style calls may modify.
  std::wstring commandLine = L"\"" + test::TestChildPath() + L"\" exit 7";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION information = {};
  ASSERT_TRUE(launch(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &information));
  // Both handles are owned and closed at scope end even when the wait fails or times out after 30
  // seconds.
  const ScopedHandle process(information.hProcess);
  const ScopedHandle thread(information.hThread);
  EXPECT_EQ(std::optional<DWORD>(7), test::WaitForExit(process.get(), 30'000));
}

}  // namespace
}  // namespace velamen
