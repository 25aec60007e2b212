// The commands end to end in this process: the managers over a scratch
// profile and the suite image's engine and privacy items, the console's
// streams captured.

#include <gtest/gtest.h>
#include <json/json.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliProgram.h"
#include "common/Utf8Text.h"
#include "common/UniqueHandle.h"
#include "examine/ScanGroups.h"
#include "privacycheck/PrivacyCheckMgr.h"
#include "tests/clean/InMemoryUrlHistory.h"
#include "tests/clean/ScratchProfile.h"
#include "tests/cli/JsonDocument.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"

namespace velamen::test {
namespace {

// Paths relative to the scratch profile, where the thumbnail and Chrome traces live.
constexpr wchar_t kThumbnails[] = L"Local\\Microsoft\\Windows\\Explorer\\";
constexpr wchar_t kChromeProfile[] = L"Local\\Google\\Chrome\\User Data\\Default\\";
constexpr int kTempFilesId = 8;
// Ids of the temporary-file, thumbnail and idle-protection categories as the tests choose and look
// them up.
constexpr int kThumbnailsId = 24;
constexpr int kIdleProtectionId = 15;

// Always on and always switching successfully, so the check finds idle protection safe without
// touching the machine.
class FixedIdleProtection final : public IIdleProtection {
 public:
  bool IsOn() override { return true; }
  bool Switch(bool) override { return true; }
};

struct CliResult {
  int code = 0;
  std::string out;
  std::string err;
  // Filled only when stdout holds a JSON document.
  Json::Value json;
};

class CliRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A scratch registry, profile or image that failed to set up stops the test here, before any
    // command runs.
    ASSERT_TRUE(registry_.ok());
    ASSERT_TRUE(profile_.ok());
    ASSERT_FALSE(SuiteImageFolder().empty());
  }

  // `onItem`: called as each scanned or fixed item begins, as the progress
  // line would be.
  CliResult Run(const std::vector<std::wstring>& arguments, std::function<void()> onItem = nullptr) {
    CliResult result;
    StopSignal stop;
    CliEnvironment environment;
    // Each run builds a fresh manager over the scratch profile, so every command scans anew.
    environment.makeCleanManager = [this] {
      return std::make_unique<CCleanPrivacyMgr>(profile_.BackEnds(SuiteImageFolder()));
    };
    // The check manager sees the profile's file traces, a fixed idle protection and an empty URL
    // history.
    environment.makeCheckManager = [this] {
      PrivacyCheckBackEnds backEnds;
      backEnds.idleProtection = std::make_unique<FixedIdleProtection>();
      backEnds.fileTraces = profile_.FileTraces();
      backEnds.urlHistory = std::make_unique<InMemoryUrlHistory>(std::vector<std::wstring>{});
      return MakePrivacyCheckMgr(std::move(backEnds));
    };
    environment.out = [&](const std::string& text) { result.out += text; };
    environment.err = [&](const std::string& text) { result.err += text; };
    // The line ends with a bare newline once the run is over.
    if (onItem) environment.progress = [&](const std::wstring& line) {
      if (line != L"\n") onItem();
    };
    // stop_ lets a callback request a stop during the run; it is reset afterwards because the
    // signal is local to this call.
    environment.stop = &stop;
    environment.cleanLockName = CleanLockName();
    stop_ = &stop;
    result.code = RunCli(arguments, environment);
    stop_ = nullptr;
    if (!result.out.empty() && result.out[0] == '{') result.json = ParseJsonDocument(result.out);
    return result;
  }

  // The paths of the traces of a preview or clean document.
  static std::set<std::string> TracePaths(const Json::Value& document, const char* list = "traces") {
    std::set<std::string> paths;
    for (const Json::Value& category : document["categories"]) {
      for (const Json::Value& trace : category[list]) paths.insert(trace["path"].asString());
    }
    return paths;
  }

  // Of this process: the cases run side by side in one session.
  static std::wstring CleanLockName() {
    // The process id keeps concurrent test processes apart, while all cases in this process share
    // one name. The lock test therefore takes the very lock the program uses.
    return L"Local\\VelamenCliCleanTest" + std::to_wstring(::GetCurrentProcessId());
  }

  // Absolute path in UTF-8, as the JSON documents write it.
  std::string PathOf(const std::wstring& relative) const { return Utf8FromWide(profile_.Path(relative)); }

  // Writes the same traces for every test: two temporary files, two
  // thumbnails, a Chrome history and a file that is no trace at all.
  void WriteProfile() const {
    profile_.Write(L"Temp\\one.tmp");
    profile_.Write(L"Temp\\sub\\two.tmp");
    profile_.Write(std::wstring(kThumbnails) + L"thumbcache_32.db");
    profile_.Write(std::wstring(kThumbnails) + L"thumbcache_96.db");
    // The icon cache, the Chrome history in a category not chosen, and the file outside Temp must
    // all survive a clean of ids 8 and 24.
    profile_.Write(std::wstring(kThumbnails) + L"iconcache_16.db");
    profile_.Write(std::wstring(kChromeProfile) + L"History");
    profile_.Write(L"Outside\\keep.tmp");
  }

  ScratchRegistry registry_;
  ScratchProfile profile_;
  StopSignal* stop_ = nullptr;
};

// Checks fixed positions in the list of 13, both file-trace items (key null) and keyed ones.
TEST_F(CliRunTest, ListNamesEveryCategoryByIdAndKeyWithItsDefault) {
  const CliResult result = Run({L"list", L"--json"});
  ASSERT_EQ(result.code, 0) << result.err;
  const Json::Value& categories = result.json["categories"];
  ASSERT_EQ(categories.size(), 13u);
  const struct {
    Json::ArrayIndex index;
    int id;
    const char* key;  // null: a file-trace item
    bool defaultChecked;
  } cases[] = {{0, 6, nullptr, true}, {1, 8, nullptr, true}, {2, 7, nullptr, false},
               {5, 20, "chrome", true}, {9, 24, "thumbcache", true}, {12, 27, "clipboard", false}};
  for (const auto& c : cases) {
    const Json::Value& category = categories[c.index];
    EXPECT_EQ(category["id"].asInt(), c.id);
    if (c.key == nullptr) {
      EXPECT_TRUE(category["key"].isNull());
    } else {
      EXPECT_EQ(category["key"].asString(), c.key);
    }
    EXPECT_EQ(category["defaultChecked"].asBool(), c.defaultChecked);
    EXPECT_FALSE(category["name"].asString().empty());
  }
}

TEST_F(CliRunTest, PreviewListsEveryTraceOfTheChosenCategoriesWithTotals) {
  WriteProfile();
  // Exit code 1 because traces were found; the key is typed in upper case and still matches.
  const CliResult result = Run({L"preview", L"--json", L"8", L"THUMBCACHE"});
  ASSERT_EQ(result.code, 1) << result.err;
  const Json::Value& document = result.json;
  EXPECT_EQ(document["command"].asString(), "preview");
  EXPECT_FALSE(document["stopped"].asBool());
  ASSERT_EQ(document["categories"].size(), 2u);
  EXPECT_EQ(document["categories"][0]["id"].asInt(), kTempFilesId);
  EXPECT_EQ(document["categories"][1]["id"].asInt(), kThumbnailsId);
  std::set<std::string> files;
  for (const Json::Value& category : document["categories"]) {
    std::uint64_t bytes = 0;
    for (const Json::Value& trace : category["traces"]) {
      // Only file traces carry a size; each written file holds 5 bytes.
      if (trace["kind"].asString() != "file") continue;
      files.insert(trace["path"].asString());
      EXPECT_EQ(trace["size"].asUInt64(), 5u);  // "trace"
      bytes += trace["size"].asUInt64();
    }
    EXPECT_EQ(category["bytes"].asUInt64(), bytes);
    EXPECT_EQ(category["count"].asUInt(), category["traces"].size());
  }
  const std::set<std::string> expected = {
      PathOf(L"Temp\\one.tmp"), PathOf(L"Temp\\sub\\two.tmp"),
      PathOf(std::wstring(kThumbnails) + L"thumbcache_32.db"), PathOf(std::wstring(kThumbnails) + L"thumbcache_96.db")};
  EXPECT_EQ(files, expected);
  // Four files of 5 bytes each give 20.
  EXPECT_EQ(document["bytes"].asUInt64(), 20u);
  EXPECT_TRUE(profile_.Exists(L"Temp\\one.tmp")) << "a preview deletes nothing";
}

TEST_F(CliRunTest, CleanDeletesExactlyWhatItsPreviewListedAndNothingOutside) {
  WriteProfile();
  // The preview first, so the clean's deletions can be compared with what it listed.
  const CliResult preview = Run({L"preview", L"--json", L"8", L"24"});
  const CliResult clean = Run({L"clean", L"--json", L"--yes", L"8", L"24"});
  ASSERT_EQ(clean.code, 0) << clean.err;
  EXPECT_EQ(clean.json["command"].asString(), "clean");
  const std::set<std::string> cleaned = TracePaths(clean.json);
  EXPECT_EQ(cleaned, TracePaths(preview.json));
  for (const std::string& path : cleaned) {
    EXPECT_EQ(::GetFileAttributesW(WideFromUtf8(path).c_str()), INVALID_FILE_ATTRIBUTES) << path;
  }
  EXPECT_EQ(clean.json["remainedCount"].asUInt64(), 0u);
  // With nothing remained, the freed bytes equal the bytes found.
  EXPECT_EQ(clean.json["freedBytes"].asUInt64(), clean.json["bytes"].asUInt64());
  for (const std::wstring& kept : {std::wstring(kThumbnails) + L"iconcache_16.db",
                                   std::wstring(kChromeProfile) + L"History", std::wstring(L"Outside\\keep.tmp")}) {
    EXPECT_TRUE(profile_.Exists(kept)) << Utf8FromWide(kept);
  }
}

TEST_F(CliRunTest, AFileInUseIsReportedAsRemained) {
  profile_.Write(L"Temp\\busy.tmp");
  profile_.Write(L"Temp\\free.tmp");
  // Held without delete sharing, as a program using the file would.
  const ScopedHandle busy(::CreateFileW(profile_.Path(L"Temp\\busy.tmp").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(busy);
  const CliResult clean = Run({L"clean", L"--json", L"--yes", L"8"});
  // Exit code 1 because a trace remained; only free.tmp's 5 bytes were freed.
  EXPECT_EQ(clean.code, 1) << clean.err;
  std::set<std::string> remained = TracePaths(clean.json, "remained");
  EXPECT_EQ(remained, std::set<std::string>{PathOf(L"Temp\\busy.tmp")});
  EXPECT_EQ(clean.json["freedBytes"].asUInt64(), 5u);
  EXPECT_FALSE(profile_.Exists(L"Temp\\free.tmp"));
}

TEST_F(CliRunTest, AStopDuringTheScanEndsWithTheStoppedResultAndDeletesNothing) {
  WriteProfile();
  int items = 0;
  // No categories typed, so the default ones are scanned; the stop comes as the first item begins.
  const CliResult result = Run({L"clean", L"--json", L"--yes"}, [&] {
    if (++items == 1) stop_->Request();
  });
  // Exit code 3 is the stopped result, and the clean that would follow the scan never runs.
  EXPECT_EQ(result.code, 3);
  EXPECT_EQ(result.json["command"].asString(), "clean");
  EXPECT_TRUE(result.json["stopped"].asBool());
  EXPECT_FALSE(result.json["cleaned"].asBool()) << "no clean follows a stopped scan";
  EXPECT_EQ(items, 1) << "the scan ends after the item at work";
  EXPECT_NE(result.err.find(Utf8FromWide(L"已中断")), std::string::npos);
  EXPECT_TRUE(profile_.Exists(L"Temp\\one.tmp"));
  EXPECT_TRUE(profile_.Exists(std::wstring(kThumbnails) + L"thumbcache_32.db"));
}

TEST_F(CliRunTest, BadUsageIsRefusedWithTheUsageTextAndTouchesNothing) {
  WriteProfile();
  // An unknown name, an unknown id, an unknown verb and an unknown protection kind must all exit
  // with 2 before any scan.
  const std::vector<std::vector<std::wstring>> cases = {
      {L"clean", L"--yes", L"8", L"nosuch"},
      {L"clean", L"--yes", L"--json", L"99"},
      {L"sweep", L"--yes"},
      {L"protect", L"telescope", L"on"},
  };
  for (const auto& arguments : cases) {
    const CliResult result = Run(arguments);
    EXPECT_EQ(result.code, 2) << arguments.size();
    EXPECT_NE(result.err.find(Utf8FromWide(L"用法")), std::string::npos);
  }
  EXPECT_TRUE(profile_.Exists(L"Temp\\one.tmp"));
  EXPECT_TRUE(profile_.Exists(std::wstring(kThumbnails) + L"thumbcache_32.db"));
}

TEST_F(CliRunTest, ASecondCleanWhileOneRunsIsRefused) {
  profile_.Write(L"Temp\\one.tmp");
  // The first clean holds the lock on a thread of its own, as another
  // process would.
  const ScopedHandle held(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  const ScopedHandle release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::thread first([&] {
    // Created with initial ownership under the name the run will try to take.
    const ScopedHandle mutex(::CreateMutexW(nullptr, TRUE, CleanLockName().c_str()));
    ::SetEvent(held.get());
    ::WaitForSingleObject(release.get(), INFINITE);
    ::ReleaseMutex(mutex.get());
  });
  // Waits at most ten seconds for the thread to take the lock.
  ASSERT_EQ(::WaitForSingleObject(held.get(), 10000), WAIT_OBJECT_0);
  const CliResult refused = Run({L"clean", L"--yes", L"--json", L"8"});
  ::SetEvent(release.get());
  first.join();
  // A refused clean is a usage-level failure, exit code 2, with an error member in the JSON.
  EXPECT_EQ(refused.code, 2);
  EXPECT_FALSE(refused.json["error"].asString().empty());
  EXPECT_TRUE(profile_.Exists(L"Temp\\one.tmp"));
  // After the thread released the mutex and ended, the same clean succeeds.
  EXPECT_EQ(Run({L"clean", L"--yes", L"8"}).code, 0) << "the lock goes with its holder";
}

TEST_F(CliRunTest, CheckGroupsItemsAsThePageAndFixMendsTheCheckedRisks) {
  profile_.Write(L"Temp\\one.tmp");
  const CliResult check = Run({L"check", L"--json"});
  // Exit code 1 because the temporary file makes at least one item risky.
  ASSERT_EQ(check.code, 1) << check.err;
  std::map<int, int> groupOf;
  for (const Json::Value& group : check.json["groups"]) {
    for (const Json::Value& item : group["items"]) groupOf[item["id"].asInt()] = group["group"].asInt();
  }
  EXPECT_EQ(groupOf[kIdleProtectionId], kSafeGroup);
  EXPECT_EQ(groupOf[kTempFilesId], kFixGroup);
  EXPECT_GE(check.json["riskyCount"].asInt(), 1);
  EXPECT_TRUE(profile_.Exists(L"Temp\\one.tmp")) << "a check without --fix changes nothing";

  const CliResult fix = Run({L"check", L"--json", L"--fix"});
  // After the fix nothing risky is left, so the exit code is 0 and the temporary file is gone.
  EXPECT_EQ(fix.code, 0) << fix.out;
  EXPECT_TRUE(fix.json.isMember("fix"));
  EXPECT_GE(fix.json["fix"]["fixedCount"].asInt(), 1);
  EXPECT_EQ(fix.json["riskyCount"].asInt(), 0);
  EXPECT_FALSE(profile_.Exists(L"Temp\\one.tmp"));
}

}  // namespace
}  // namespace velamen::test
