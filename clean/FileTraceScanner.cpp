/*
 * Lists the files that one trace type would delete: cache pictures, cache videos, recent-document
 * shortcuts, or other cache files together with the temporary folder. Each Scan clears the stop
 * flag and walks the chosen folders with WalkFolder, which is given stop_. Every entry becomes a
 * CFileTraceDetail whose root length is that of the walked folder. Temporary files are listed only
 * once the clean-time record's interval has passed.
 */
#include "clean/FileTraceScanner.h"

#include <windows.h>

#include "clean/CacheClassifier.h"
#include "clean/CleanTimeRecord.h"
#include "clean/FileWalk.h"
#include "clean/PrivacyState.h"
#include "clean/ShortcutReader.h"
#include "common/CaseInsensitive.h"
#include "common/UniqueHandle.h"

namespace velamen {
namespace {

constexpr std::wstring_view kEveryName = L"*.*";
constexpr std::wstring_view kShortcuts = L"*.lnk";
constexpr size_t kShortestScannableTemp = 4;

bool HasVideoSignatureOnDisk(const std::wstring& extendedPath) {
  // The file is opened with every share mode so that files other programs hold open can still be
  // examined. A file that cannot be opened or read is not a video.
  const ScopedHandle file(::CreateFileW(extendedPath.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return false;
  unsigned char head[kVideoSniffBytes] = {};
  DWORD read = 0;
  if (!::ReadFile(file.get(), head, sizeof(head), &read, nullptr)) return false;
  // Only the bytes actually read are checked, so a file shorter than kVideoSniffBytes is judged on
  // what it has.
  return HasVideoSignature(head, read);
}

// Reparse points are judged by their name alone: a link may point at
// anything, a pipe or a device included, and reading a cloud placeholder
// would fetch the file from the network.
bool IsVideo(const FoundEntry& entry) {
  // The extension is checked before the entry's kind, so a folder or a link named like a video
  // still counts as one.
  if (IsVideoExtension(PathExtension(entry.path))) return true;
  if (entry.IsFolder() || entry.IsReparsePoint()) return false;
  return HasVideoSignatureOnDisk(entry.extendedPath);
}

}  // namespace

bool IsScannableTempFolder(std::wstring_view temp, std::wstring_view windowsFolder) {
  if (windowsFolder.size() < 2 || temp.size() < kShortestScannableTemp) return false;
  const std::wstring drive(windowsFolder.substr(0, 2));
  return !EqualsIgnoringCase(temp, drive) && !EqualsIgnoringCase(temp, drive + L"\\");
}

CFileTraceScanner::CFileTraceScanner(FileTraceEnvironment environment) : environment_(std::move(environment)) {}

FileTraceRows CFileTraceScanner::Scan(int type) {
  // Cleared at the start of each scan, so a stop asked for during one run does not end the next.
  stop_ = false;
  FileTraceRows rows;
  switch (type) {
    case kTraceWebPictures:
      ScanCache(CacheKind::kPicture, rows);
      break;
    case kTraceWebVideos:
      ScanCache(CacheKind::kVideo, rows);
      break;
    case kTraceRecentFiles:
      ScanRecent(rows);
      break;
    case kTraceTempFiles:
      // Other cache files count as temporary files, so the two-hour rule
      // holds them back as well.
      if (!CCleanTimeRecord(environment_.cleanTimeRecordPath).IntervalElapsed(environment_.clock())) break;
      ScanCache(CacheKind::kOther, rows);
      if (IsScannableTempFolder(environment_.folders.temp, environment_.folders.windows)) ScanTemp(rows);
      break;
    default:
      break;
  }
  return rows;
}

void CFileTraceScanner::ScanCache(CacheKind wanted, FileTraceRows& rows) {
  const std::wstring& cache = environment_.folders.internetCache;
  // Mail-attachment cache folders are skipped during the walk, and single entries that match them
  // are dropped as well.
  WalkOptions options{.pattern = kEveryName, .stop = &stop_, .skipFolder = IsMailAttachmentCache};
  WalkFolder(cache, options, [&](const FoundEntry& entry) {
    if (IsMailAttachmentCache(entry.path)) return;
    CacheKind kind = CacheKind::kOther;
    // Pictures are decided by extension alone. A picture scan returns early for everything else,
    // so no file is opened to look for video. Anything that is neither a picture nor a video
    // counts as kOther.
    if (IsPictureExtension(PathExtension(entry.path))) {
      kind = CacheKind::kPicture;
    } else if (wanted == CacheKind::kPicture) {
      return;  // what else it is does not matter here
    } else if (IsVideo(entry)) {
      kind = CacheKind::kVideo;
    }
    // The root is the cache folder's length, so the clean stays inside that folder.
    if (kind == wanted) rows.push_back(std::make_shared<CFileTraceDetail>(entry.path, cache.size()));
  });
}

void CFileTraceScanner::ScanRecent(FileTraceRows& rows) {
  const std::wstring& recent = environment_.folders.recent;
  // Without a recent folder nothing is listed. One shortcut reader serves every .lnk found, and
  // each row also shows its shortcut's target.
  if (recent.empty()) return;
  CShortcutReader shortcuts;
  WalkOptions options{.pattern = kShortcuts, .stop = &stop_};
  WalkFolder(recent, options, [&](const FoundEntry& entry) {
    auto row = std::make_shared<CFileTraceDetail>(entry.path, recent.size());
    row->SetExtraText(shortcuts.Target(entry.path));
    rows.push_back(std::move(row));
  });
}

void CFileTraceScanner::ScanTemp(FileTraceRows& rows) {
  const std::wstring& temp = environment_.folders.temp;
  WalkOptions options{.pattern = kEveryName, .stop = &stop_};
  WalkFolder(temp, options, [&](const FoundEntry& entry) {
    rows.push_back(std::make_shared<CFileTraceDetail>(entry.path, temp.size()));
  });
}

}  // namespace velamen
