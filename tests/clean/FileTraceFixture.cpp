/*
 * Provides the file-trace fixture. Five folders are made below one scratch folder, and an examiner
 * environment is pointed at the cache, recent and temp folders, with the clean-time record under
 * appdata and a clock that reads the fixture's now_. Helpers scan a type and turn each row into a
 * path relative to the scratch root, check entries through extended-length paths, and track
 * read-only files. The destructor clears the read-only attribute on those files before the scratch
 * folder itself is removed. LocalMoment turns a local calendar moment into Unix seconds.
 */
#include "tests/clean/FileTraceFixture.h"

#include <windows.h>

#include "common/UniqueHandle.h"

namespace velamen::test {

FileTraceFixture::FileTraceFixture() {
  for (const wchar_t* folder : {L"cache", L"recent", L"temp", L"outside", L"appdata"}) {
    ::CreateDirectoryW(Path(folder).c_str(), nullptr);
  }
  // Like the other folder paths handed to the examiner, the temp path ends in a backslash.
  tempFolder_ = Path(L"temp") + L"\\";
}

FileTraceFixture::~FileTraceFixture() {
  // The destructor body runs before members are destroyed, so the attribute is cleared before
  // scratch_ deletes the tree.
  for (const std::wstring& path : readOnly_) ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

FileTraceEnvironment FileTraceFixture::Environment() const {
  FileTraceEnvironment environment;
  environment.folders.internetCache = Path(L"cache") + L"\\";
  environment.folders.recent = Path(L"recent") + L"\\";
  environment.folders.temp = tempFolder_;
  environment.folders.windows = windowsFolder_;
  environment.cleanTimeRecordPath = Path(L"appdata\\QorSafe\\QorCleanPrivacy.ini");
  // The lambda captures this, so a test that changes now_ after building an examiner moves that
  // examiner's clock too.
  environment.clock = [this] { return now_; };
  return environment;
}

std::vector<std::wstring> FileTraceFixture::ScanPaths(CCleanPrivacyExamine& examine, int type) const {
  // Starting at -1 means that if Scan never writes the count, the count does not match GetCount.
  int count = -1;
  EXPECT_EQ(examine.Scan(type, &count), S_OK);
  EXPECT_EQ(count, examine.GetCount(type));
  std::vector<std::wstring> paths;
  for (int i = 0; i < count; ++i) {
    const DetailPtr row = examine.GetDetail(type, i);
    // A missing row is recorded as a failure, but the remaining rows are still checked.
    if (!row) {
      ADD_FAILURE() << "no row " << i;
      continue;
    }
    EXPECT_TRUE(row->IsChecked());
    EXPECT_FALSE(row->IsPlaceholder());
    EXPECT_EQ(row->GetText(), row->GetDisplayText());
    paths.push_back(Relative(row->GetDisplayText()));
  }
  return paths;
}

std::wstring FileTraceFixture::Relative(const std::wstring& path) const {
  const std::wstring root = scratch_.path().wstring() + L"\\";
  // A path outside the scratch root comes back unchanged, so a stray entry shows as absolute in
  // assertion output.
  return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
}

bool FileTraceFixture::Exists(const std::wstring& relative) const {
  WIN32_FIND_DATAW data;
  return ScopedFindHandle(::FindFirstFileW((L"\\\\?\\" + Path(relative)).c_str(), &data)).valid();
}

void FileTraceFixture::MakeReadOnly(const std::wstring& relative) {
  ASSERT_TRUE(::SetFileAttributesW(Path(relative).c_str(), FILE_ATTRIBUTE_READONLY));
  readOnly_.push_back(Path(relative));
}

std::int64_t FileTraceFixture::LocalMoment(WORD year, WORD month, WORD day, WORD hour, WORD minute) {
  SYSTEMTIME local{};
  local.wYear = year;
  local.wMonth = month;
  local.wDay = day;
  local.wHour = hour;
  local.wMinute = minute;
  SYSTEMTIME utc{};
  FILETIME fileTime{};
  // A null time zone means the system's current zone. An impossible date, or a failed conversion,
  // gives 0 and a test failure.
  if (!::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) || !::SystemTimeToFileTime(&utc, &fileTime)) {
    ADD_FAILURE() << "no such local moment";
    return 0;
  }
  // FILETIME counts 100-nanosecond ticks since 1601. Dividing by 10,000,000 gives seconds, and
  // subtracting 11,644,473,600, the seconds from 1601 to 1970, gives Unix time.
  const ULONGLONG ticks = (static_cast<ULONGLONG>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
  return static_cast<std::int64_t>(ticks / 10'000'000) - 11'644'473'600;
}

}  // namespace velamen::test
