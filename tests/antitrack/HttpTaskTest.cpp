/*
 * Tests the cloud flag query: how the request payload is built and signed, how the grouped Base64
 * answer is decoded and checked, and how the flag is read and stored. The pure functions are
 * tested directly. CloudQueryTest then runs CHttpTaskAntiTrack against a loopback TestHttpServer,
 * pointing the cloud host setting at the server's port. It checks the request target, the task's
 * State and the QWORD stored under kAntiTrackKey. The final test runs StartCloudFlagQuery with
 * trusted library loading, as start-up does.
 */
#include "antitrack/HttpTaskAntiTrack.h"

#include <gtest/gtest.h>

#include <string>

#include "antitrack/AnsiText.h"
#include "antitrack/CloudQuery.h"
#include "antitrack/DeploymentSettings.h"
#include "antitrack/QuerySignature.h"
#include "common/Base64.h"
#include "common/Md5.h"
#include "common/RegKey.h"
#include "suite/wardproxy/AntiTrackKeys.h"
#include "suitelink/SuitePaths.h"
#include "suitelink/TrustedLoading.h"
#include "tests/antitrack/AntiTrackFixture.h"
#include "tests/support/SuiteImage.h"
#include "tests/support/TestHttpServer.h"
#include "tests/ui/ImageTrustSources.h"

namespace velamen::test {
namespace {

// The signing key. Its ANSI bytes are appended to the payload before hashing.
const wchar_t kKey[] = L"5d0a7e3b9c1f24688e2b6d4a0c9f1735";

// The service's answer form: Base64 in groups of ten characters, each
// followed by one separator.
std::string Grouped(const std::string& json, char separator = '\n') {
  // A 25-character Base64 text becomes 10 characters, separator, 10, separator, 5. The start + 10
  // < size test leaves no separator after the last group, so a 20-character text ends without one.
  const std::string text = Base64Encode(json);
  std::string body;
  for (size_t start = 0; start < text.size(); start += 10) {
    body += text.substr(start, 10);
    if (start + 10 < text.size()) body += separator;
  }
  return body;
}

std::string FlagAnswer(const std::string& errnoJson, const std::string& flagJson) {
  // Both arguments are raw JSON, so callers choose whether errno and the flag are numbers, strings
  // or other kinds.
  return R"({"errno":)" + errnoJson + R"(,"data":{"QL":{"AntiTrack":{"@self":{"attributes":{"antitrack_flag":)" +
         flagJson + "}}}}}}";
}

TEST(QuerySignatureTest, PiecesAreDecodedSortedAndJoinedBeforeTheKey) {
  // "b=2&a=%41&c" is split on '&' and %41 is decoded to 'A'. Sorting gives a=A, b=2 and c, which
  // are joined without separators into "a=Ab=2c"; the key is appended before MD5.
  EXPECT_EQ(DigestText(ComputeMd5("a=Ab=2c" + AnsiFromWide(kKey))), SignPayload(L"b=2&a=%41&c", kKey));
  EXPECT_EQ(DigestText(ComputeMd5("&=%zz")), SignPayload(L"&=%zz&%26", L"")) << "the empty piece sorts first";
  // The real payload has no '&', so it is a single piece and the signature is the MD5 of the
  // payload followed by the key.
  const std::wstring payload = AntiTrackPayload(kTestNow);
  EXPECT_EQ(DigestText(ComputeMd5(AnsiFromWide(payload + kKey))), SignPayload(payload, kKey));
}

TEST(QuerySignatureTest, TheRequestIsCompactSortedAndOnTheMinute) {
  // Compact JSON with sorted keys. 1700049600 is a whole multiple of 60, and kTestNow gives the
  // same payload, so the timestamp is cut to the minute.
  EXPECT_EQ(LR"({"queries":[{"path":"/QL/AntiTrack","version":1}],"timestamp":1700049600})",
            AntiTrackPayload(kTestNow));
  EXPECT_EQ(LR"({"queries":[{"path":"/QL/AntiTrack","version":1}],"timestamp":1700049600})",
            AntiTrackPayload(1700049600));
}

TEST(QuerySignatureTest, GroupSeparatorsAreDroppedWhateverTheyAre) {
  const std::string json = R"({"some":"answer","long":"enough"})";
  // Separators are dropped whatever character they are, even a Base64 letter such as 'Q'.
  EXPECT_EQ(Base64Encode(json), DegroupBody(Grouped(json, '\n')));
  EXPECT_EQ(Base64Encode(json), DegroupBody(Grouped(json, 'Q')));
  // One full group followed by any separator survives, while a lone 10-character group with no
  // separator gives an empty result.
  EXPECT_EQ("ABCDEFGHIJ", DegroupBody("ABCDEFGHIJ#"));
  EXPECT_EQ("", DegroupBody("ABCDEFGHIJ"));
}

TEST(QuerySignatureTest, UnusableAnswersGiveTheirFailureCodes) {
  struct Case {
    std::string body;
    long code;
  } cases[] = {
      {"", kEmptyAnswer},
      {Grouped("{}") /* too short to hold a group */, kUndecodableAnswer},
      {"!!!!!!!!!!!!!!!!!!!!!!", kUndecodableAnswer},
      {Grouped("this is not json at all"), kInvalidJsonAnswer},
      {Grouped("[1,2,3,4,5,6,7,8,9]"), kAnswerNotObject},
      {Grouped(R"({"errno":7,"data":1})"), 7},
      {Grouped(R"({"errno":"12x","data":1})"), 12},
      {Grouped(R"({"errno":"0","data":1})"), 0},
      {Grouped(R"({"errno":null,"data":1})"), 0},
      {Grouped(R"({"errno":[1],"data":1})"), 0},
  };
  // An empty body, an undecodable body, invalid JSON and a non-object each give their own code.
  // Otherwise errno is returned: a number as is, a string by its leading digits ("12x" gives 12),
  // and null or an array as 0.
  for (const Case& c : cases) {
    Json::Value root;
    EXPECT_EQ(c.code, DecodeAnswer(c.body, &root)) << c.body;
  }
}

TEST(QuerySignatureTest, TheFlagIsSignExtendedAndOtherKindsReadAsZero) {
  struct Case {
    const char* flag;
    std::optional<std::uint64_t> stored;
  } cases[] = {
      {R"("3")", 3},     {"-1", ~0ULL}, {"{}", 0},      {"[1]", 0},           {R"("")", 0},
      {"9.0", 9},        {"1e12", 0},   {"true", 0},    {"null", std::nullopt},
  };
  // The string "3" reads as 3 and "-1" is sign-extended to all ones. "9.0" gives 9, while objects,
  // arrays, an empty string, "1e12" and true give 0. Only null gives no value, meaning nothing is
  // stored.
  for (const Case& c : cases) {
    Json::Value root;
    ASSERT_EQ(0, DecodeAnswer(Grouped(FlagAnswer("0", c.flag)), &root)) << c.flag;
    EXPECT_EQ(c.stored, CloudFlagFromAnswer(root)) << c.flag;
  }
  Json::Value root;
  ASSERT_EQ(0, DecodeAnswer(Grouped(R"({"data":{"QL":[]}})"), &root));
  // An answer without the nested flag path yields no flag.
  EXPECT_FALSE(CloudFlagFromAnswer(root));
}

// The real exchange: the image's network library talks to a loopback server
// that checks the query and answers in the service's form.
class CloudQueryTest : public AntiTrackTest {
 protected:
  void SetUp() override {
    AntiTrackTest::SetUp();
    // These tests need the built suite image for its network library.
    ASSERT_FALSE(SuiteImageFolder().empty());
  }

  // Runs one query against a server answering `body`; answers the target
  // the server saw.
  std::string Exchange(const std::string& body, LONG* state) {
    TestHttpServer server(200, body);
    EXPECT_TRUE(server.ok());
    // The cloud host setting under HKLM is pointed at the loopback server's port, so the task's
    // base URL reaches it.
    SetString(HKEY_LOCAL_MACHINE, kProgramSettingsKey, kCloudHostValue, L"127.0.0.1:" + std::to_wstring(server.Port()));
    NetBaseLibrary network(SuiteImageFolder() + L"\\QorNetBase.dll", &LoadPlainLibrary);
    // The clock lambda fixes the time to kTestNow, so the payload and signature below can be
    // predicted.
    CHttpTaskAntiTrack task(network, config_, [] { return kTestNow; });
    task.CheckLibrary();
    EXPECT_TRUE(task.LibraryAvailable());
    EXPECT_EQ(S_OK, task.StartQuery());
    // Waits for the worker to finish before State and ReceivedTarget are read.
    task.WaitDone();
    *state = task.State();
    return server.ReceivedTarget();
  }

  // The flag is stored under HKCU, while the host setting lives under HKLM.
  std::optional<ULONGLONG> StoredFlag() const { return ReadQword(HKEY_CURRENT_USER, kAntiTrackKey, kCloudFlagValue); }
};

TEST_F(CloudQueryTest, ASignedQueryStoresTheCloudsFlag) {
  LONG state = -1;
  const std::string target = Exchange(Grouped(FlagAnswer(R"("0")", R"("3")")), &state);
  const std::string payload = R"({"queries":[{"path":"/QL/AntiTrack","version":1}],"timestamp":1700049600})";
  // The expected signature is computed independently, the same way SignPayload does it.
  const std::string signature = AnsiFromWide(DigestText(ComputeMd5(payload + AnsiFromWide(kKey))));
  // p carries the payload JSON unescaped, and k its signature. Unlike the payload's timestamp, t
  // is not cut to the minute.
  EXPECT_EQ("/client/queryvc?&s=bdpjke_eybgxazmn&k=" + signature + "&p=" + payload + "&t=1700049659", target);
  // A decoded answer with errno 0 and a flag gives state 1 and stores the flag.
  EXPECT_EQ(1, state);
  EXPECT_EQ(std::optional<ULONGLONG>(3), StoredFlag());
}

TEST_F(CloudQueryTest, AnswersDecideWhatIsStored) {
  struct Case {
    std::string body;
    LONG state;
    std::optional<ULONGLONG> stored;
  } cases[] = {
      {Grouped(FlagAnswer("7", "3")), 0, std::nullopt},
      {Grouped(FlagAnswer("0", "-1"), 'x'), 1, ~0ULL},
      {Grouped(FlagAnswer("0", R"({"a":1})")), 1, 0},
      {Grouped(R"({"errno":0,"data":{}})"), 0, std::nullopt},
      {"", 0, std::nullopt},
  };
  // A nonzero errno, a missing flag path or an empty body gives state 0 and stores nothing. A flag
  // of another kind is stored as 0 with state 1, and 'x' separators still decode.
  for (const Case& c : cases) {
    (void)RegKey::DeleteTree(HKEY_CURRENT_USER, kAntiTrackKey, 0);
    LONG state = -1;
    Exchange(c.body, &state);
    EXPECT_EQ(c.state, state) << c.body;
    EXPECT_EQ(c.stored, StoredFlag()) << c.body;
  }
}

TEST_F(CloudQueryTest, WithoutTheNetworkLibraryNothingIsAskedOrWritten) {
  TestHttpServer server(200, Grouped(FlagAnswer("0", "3")));
  SetString(HKEY_LOCAL_MACHINE, kProgramSettingsKey, kCloudHostValue, L"127.0.0.1:" + std::to_wstring(server.Port()));
  // folder_ holds no network library, so loading it fails.
  NetBaseLibrary network(folder_.Child(L"QorNetBase.dll"), &LoadPlainLibrary);
  CHttpTaskAntiTrack task(network, config_, [] { return kTestNow; });
  task.CheckLibrary();
  EXPECT_FALSE(task.LibraryAvailable());
  // StartQuery still returns S_OK; the worker then finishes with state 0 without contacting the
  // server.
  EXPECT_EQ(S_OK, task.StartQuery());
  task.WaitDone();
  EXPECT_EQ(0, task.State());
  EXPECT_FALSE(StoredFlag());
  // With no flag stored, IsCloudEnabled(kAllBrowsers) still reports true.
  EXPECT_TRUE(config_.IsCloudEnabled(kAllBrowsers));
}

TEST_F(CloudQueryTest, WithoutAConfiguredServiceNothingStarts) {
  NetBaseLibrary network(SuiteImageFolder() + L"\\QorNetBase.dll", &LoadPlainLibrary);
  CHttpTaskAntiTrack task(network, config_, [] { return kTestNow; });
  // No cloud host value is written in this test, so the base URL is empty.
  EXPECT_EQ(L"", task.GetBaseUrl());
  EXPECT_EQ(E_INVALIDARG, task.StartQuery());
  // When StartQuery fails no worker is created.
  EXPECT_EQ(nullptr, task.WorkerHandle());
}

// What the start-up runs: the suite folder's network library, loaded after
// the trust decision, and the process's settings store.
TEST_F(CloudQueryTest, TheStartUpQueryUsesTheTrustedNetworkLibrary) {
  TestHttpServer server(200, Grouped(FlagAnswer("0", "6")));
  SetString(HKEY_LOCAL_MACHINE, kProgramSettingsKey, kCloudHostValue, L"127.0.0.1:" + std::to_wstring(server.Port()));
  // Trust as the image's own network library decides it: the test program
  // lies outside the image.
  ImageTrustSources trust(SuiteImageFolder());
  {
    // The loader routes the network library through TrustedLoadLibrary, using trust sources rooted
    // at the image folder.
    const std::unique_ptr<CloudAntiTrackQuery> query = StartCloudFlagQuery(
        SuiteImageFolder(), [&trust](const std::wstring& path) { return TrustedLoadLibrary(path, trust); });
    ASSERT_NE(nullptr, query->Worker());
  }  // waits for the worker
  // Checked only after the scope ends, once the worker has stored the flag.
  ASSERT_EQ(std::optional<ULONGLONG>(6), StoredFlag());
  EXPECT_NE(std::string::npos, server.ReceivedTarget().find("/client/queryvc?&s=bdpjke_eybgxazmn&k="));
}

}  // namespace
}  // namespace velamen::test
