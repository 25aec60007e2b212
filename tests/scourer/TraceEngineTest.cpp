// The engine over the shipped trace rules, on a generated tree of browser
// profiles and system traces.

#include <windows.h>

#include <gtest/gtest.h>

#include "common/UniqueHandle.h"
#include "tests/scourer/EngineFixture.h"
#include "tests/scourer/FileLinks.h"

namespace velamen::test {
namespace {

using TraceEngineTest = EngineFixture;

struct ProfileFile {
  const wchar_t* application;  // whose traces the file is; null for a file no rule names
  const wchar_t* path;
};

// Two Chrome profiles (new and old cookie places), an Edge and an Opera
// profile, a Firefox profile split between roaming and local data, and the
// system's thumbnail cache and jump lists, each next to files that hold the
// user's own data and must never be listed.
const ProfileFile kProfileTree[] = {
    {L"chrome", L"Local\\Google\\Chrome\\User Data\\Default\\Cache\\Cache_Data\\data_0"},
    {L"chrome", L"Local\\Google\\Chrome\\User Data\\Default\\Cache\\Cache_Data\\f_000001"},
    {L"chrome", L"Local\\Google\\Chrome\\User Data\\Default\\Code Cache\\js\\index"},
    {L"chrome", L"Local\\Google\\Chrome\\User Data\\Default\\Network\\Cookies"},
    {L"chrome", L"Local\\Google\\Chrome\\User Data\\Default\\History"},
    {L"chrome", L"Local\\Google\\Chrome\\User Data\\Default\\Sessions\\Session_13350000000000000"},
    {L"chrome", L"Local\\Google\\Chrome\\User Data\\Profile 1\\Cache\\Cache_Data\\f_000002"},
    {L"chrome", L"Local\\Google\\Chrome\\User Data\\Profile 1\\Cookies"},
    {nullptr, L"Local\\Google\\Chrome\\User Data\\Default\\Bookmarks"},
    {nullptr, L"Local\\Google\\Chrome\\User Data\\Default\\Login Data"},
    {nullptr, L"Local\\Google\\Chrome\\User Data\\Default\\Preferences"},
    {nullptr, L"Local\\Google\\Chrome\\User Data\\Local State"},
    {nullptr, L"Local\\Google\\Chrome\\User Data\\Default\\Extensions\\abc\\manifest.json"},
    {L"edge", L"Local\\Microsoft\\Edge\\User Data\\Default\\Cache\\Cache_Data\\f_000003"},
    {L"edge", L"Local\\Microsoft\\Edge\\User Data\\Default\\History"},
    {L"edge", L"Local\\Microsoft\\Edge\\User Data\\Default\\Network\\Cookies-journal"},
    {nullptr, L"Local\\Microsoft\\Edge\\User Data\\Default\\Web Data"},
    {L"opera", L"Local\\Opera Software\\Opera Stable\\Cache\\Cache_Data\\f_000004"},
    {L"opera", L"Roaming\\Opera Software\\Opera Stable\\History"},
    {nullptr, L"Roaming\\Opera Software\\Opera Stable\\Bookmarks"},
    {L"firefox", L"Roaming\\Mozilla\\Firefox\\Profiles\\k2x1.default-release\\cookies.sqlite"},
    {L"firefox", L"Roaming\\Mozilla\\Firefox\\Profiles\\k2x1.default-release\\formhistory.sqlite"},
    {L"firefox", L"Roaming\\Mozilla\\Firefox\\Profiles\\k2x1.default-release\\sessionstore-backups\\recovery.jsonlz4"},
    {L"firefox", L"Local\\Mozilla\\Firefox\\Profiles\\k2x1.default-release\\cache2\\entries\\0A1B2C"},
    {nullptr, L"Roaming\\Mozilla\\Firefox\\Profiles\\k2x1.default-release\\places.sqlite"},
    {nullptr, L"Roaming\\Mozilla\\Firefox\\Profiles\\k2x1.default-release\\logins.json"},
    {nullptr, L"Roaming\\Mozilla\\Firefox\\Profiles\\k2x1.default-release\\key4.db"},
    {L"thumbcache", L"Local\\Microsoft\\Windows\\Explorer\\thumbcache_96.db"},
    {L"thumbcache", L"Local\\Microsoft\\Windows\\Explorer\\thumbcache_idx.db"},
    {nullptr, L"Local\\Microsoft\\Windows\\Explorer\\iconcache_16.db"},
    {L"jumplist", L"Roaming\\Microsoft\\Windows\\Recent\\AutomaticDestinations\\5f7b5f1e01b83767.automaticDestinations-ms"},
    {L"jumplist", L"Roaming\\Microsoft\\Windows\\Recent\\CustomDestinations\\28c8b86deab549a1.customDestinations-ms"},
    {nullptr, L"Roaming\\Microsoft\\Windows\\Recent\\report.docx.lnk"},
};

TEST_F(TraceEngineTest, ScansListExactlyEachApplicationsTracesInEveryProfile) {
  size_t size = 1;
  std::map<std::wstring, int64_t> bytes;
  for (const ProfileFile& file : kProfileTree) {
    Write(file.path, size);
    if (file.application != nullptr) bytes[file.application] += static_cast<int64_t>(size);
    ++size;
  }
  for (const wchar_t* id : {L"chrome", L"edge", L"opera", L"firefox", L"thumbcache", L"jumplist"}) {
    SCOPED_TRACE(testing::Message() << std::string(id, id + wcslen(id)));
    std::set<std::wstring> expected;
    for (const ProfileFile& file : kProfileTree) {
      if (file.application != nullptr && std::wstring_view(file.application) == id) expected.insert(Path(file.path));
    }
    const scourer::ScanSummary summary = Scan(id);
    EXPECT_EQ(summary.count, static_cast<int32_t>(expected.size()));
    EXPECT_EQ(summary.bytes, bytes[id]);
    EXPECT_FALSE(summary.stopped);
    EXPECT_EQ(Result(id), expected);
  }
}

TEST_F(TraceEngineTest, CleanDeletesWhatTheScanListedAndNothingAddedSince) {
  Write(L"Local\\Google\\Chrome\\User Data\\Default\\Cache\\Cache_Data\\f_000001");
  Write(L"Local\\Google\\Chrome\\User Data\\Default\\History");
  Write(L"Local\\Google\\Chrome\\User Data\\Default\\Bookmarks");
  ASSERT_EQ(Scan(L"chrome").count, 2);
  // A page visited after the preview: its cache file and a new profile's
  // history were never shown to the user.
  Write(L"Local\\Google\\Chrome\\User Data\\Default\\Cache\\Cache_Data\\f_000002");
  Write(L"Local\\Google\\Chrome\\User Data\\Profile 2\\History");

  EXPECT_EQ(Clean(L"chrome"), 0);
  EXPECT_FALSE(Exists(L"Local\\Google\\Chrome\\User Data\\Default\\Cache\\Cache_Data\\f_000001"));
  EXPECT_FALSE(Exists(L"Local\\Google\\Chrome\\User Data\\Default\\History"));
  EXPECT_TRUE(Exists(L"Local\\Google\\Chrome\\User Data\\Default\\Cache\\Cache_Data\\f_000002"));
  EXPECT_TRUE(Exists(L"Local\\Google\\Chrome\\User Data\\Profile 2\\History"));
  EXPECT_TRUE(Exists(L"Local\\Google\\Chrome\\User Data\\Default\\Bookmarks"));
  EXPECT_TRUE(Result(L"chrome").empty());
  // A second clean without a scan deletes nothing more.
  EXPECT_EQ(Clean(L"chrome"), 0);
  EXPECT_TRUE(Exists(L"Local\\Google\\Chrome\\User Data\\Default\\Cache\\Cache_Data\\f_000002"));
}

TEST_F(TraceEngineTest, FileInUseIsSkippedAndRemainsInTheResult) {
  Write(L"Local\\Mozilla\\Firefox\\Profiles\\p.default\\cache2\\entries\\A1");
  Write(L"Roaming\\Mozilla\\Firefox\\Profiles\\p.default\\cookies.sqlite");
  const std::wstring locked = Path(L"Roaming\\Mozilla\\Firefox\\Profiles\\p.default\\cookies.sqlite");
  ASSERT_EQ(Scan(L"firefox").count, 2);
  {
    // The browser holds its cookie database open, sharing reads only.
    ScopedHandle open(::CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(open);
    EXPECT_EQ(Clean(L"firefox"), 1);
    EXPECT_EQ(Result(L"firefox"), std::set<std::wstring>{locked});
    EXPECT_TRUE(Exists(L"Roaming\\Mozilla\\Firefox\\Profiles\\p.default\\cookies.sqlite"));
    EXPECT_FALSE(Exists(L"Local\\Mozilla\\Firefox\\Profiles\\p.default\\cache2\\entries\\A1"));
  }
  // Once the browser lets go, cleaning the remaining result deletes it.
  EXPECT_EQ(Clean(L"firefox"), 0);
  EXPECT_FALSE(Exists(L"Roaming\\Mozilla\\Firefox\\Profiles\\p.default\\cookies.sqlite"));
}

TEST_F(TraceEngineTest, LinksOutOfTheTreeAreNeverFollowed) {
  ScratchFolder outside;
  const std::wstring outsideFile = outside.Child(L"documents\\thesis.docx");
  outside.WriteFile(L"documents\\thesis.docx", "mine");
  outside.WriteFile(L"letter.txt", "mine too");
  Write(L"Local\\Google\\Chrome\\User Data\\Default\\Cache\\Cache_Data\\f_000001");
  FileLinks links;
  // A folder link inside the cache, a profile that is a link, and a file
  // link whose name a rule matches.
  ASSERT_TRUE(links.MakeFolderLink(Path(L"Local\\Google\\Chrome\\User Data\\Default\\Cache\\Cache_Data\\old"),
                                   outside.Child(L"documents")));
  ASSERT_TRUE(links.MakeFolderLink(Path(L"Local\\Google\\Chrome\\User Data\\Profile 9"), outside.Child(L"documents")));
  ASSERT_TRUE(links.MakeFileLink(Path(L"Local\\Google\\Chrome\\User Data\\Default\\History"),
                                 outside.Child(L"letter.txt")));

  Scan(L"chrome");
  for (const std::wstring& trace : Result(L"chrome")) {
    EXPECT_EQ(trace.find(L"thesis.docx"), std::wstring::npos) << "listed through a link";
    EXPECT_EQ(trace.find(L"Profile 9"), std::wstring::npos) << "a linked profile was entered";
  }
  Clean(L"chrome");
  EXPECT_FALSE(Exists(L"Local\\Google\\Chrome\\User Data\\Default\\Cache\\Cache_Data\\f_000001"));
  EXPECT_NE(::GetFileAttributesW(outsideFile.c_str()), INVALID_FILE_ATTRIBUTES) << "a folder link's target was emptied";
  EXPECT_NE(::GetFileAttributesW(outside.Child(L"letter.txt").c_str()), INVALID_FILE_ATTRIBUTES)
      << "a file link's target was deleted";
  // Links are deleted as links where the system can; otherwise they remain.
  for (const std::wstring& trace : Result(L"chrome")) EXPECT_NE(trace.find(L"User Data\\Default"), std::wstring::npos);
}

TEST_F(TraceEngineTest, FolderSwappedForALinkAfterTheScanLeadsNowhere) {
  ScratchFolder outside;
  outside.WriteFile(L"f_000001", "not a cache file");
  Write(L"Local\\Google\\Chrome\\User Data\\Default\\Cache\\Cache_Data\\f_000001");
  ASSERT_EQ(Scan(L"chrome").count, 1);
  // Between preview and clean, the listed file's folder becomes a link to a
  // folder holding a file of the same name.
  const std::wstring cacheData = Path(L"Local\\Google\\Chrome\\User Data\\Default\\Cache\\Cache_Data");
  ASSERT_TRUE(::MoveFileW(cacheData.c_str(), (cacheData + L".moved").c_str()));
  FileLinks links;
  ASSERT_TRUE(links.MakeFolderLink(cacheData, outside.path().wstring()));

  EXPECT_EQ(Clean(L"chrome"), 0);
  EXPECT_NE(::GetFileAttributesW(outside.Child(L"f_000001").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Counts traces as they are found and stops the scan at the limit.
int __cdecl StopAtLimit(void* context, uint32_t, uint32_t, const wchar_t*) {
  auto* seen = static_cast<std::pair<int, int>*>(context);
  return ++seen->first < seen->second ? 1 : 0;
}

TEST_F(TraceEngineTest, CallbackSeesEachTraceAndCanStopTheScan) {
  for (int i = 0; i < 5; ++i) Write(L"Local\\Microsoft\\Windows\\Explorer\\thumbcache_" + std::to_wstring(i) + L".db");
  std::pair<int, int> seen{0, 100};
  engine_->SetCallback(&StopAtLimit, &seen);
  EXPECT_EQ(Scan(L"thumbcache").count, 5);
  EXPECT_EQ(seen.first, 5);

  seen = {0, 2};
  const scourer::ScanSummary stopped = Scan(L"thumbcache");
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.count, 2);
  EXPECT_EQ(Result(L"thumbcache").size(), 2u);
}

TEST_F(TraceEngineTest, UnknownIndexesAndIdsAnswerNothing) {
  uint32_t category = 7, application = 7;
  EXPECT_FALSE(engine_->FindApplication(L"no-such-browser", &category, &application));
  EXPECT_EQ(category, 7u);
  EXPECT_TRUE(engine_->FindApplication(L"CHROME", &category, &application));
  EXPECT_FALSE(engine_->Scan(scourer::kNoIndex, scourer::kNoIndex));
  EXPECT_FALSE(engine_->Clean(category, scourer::kNoIndex));
  EXPECT_FALSE(engine_->ResultItem(category, application, 0));
}

}  // namespace
}  // namespace velamen::test
