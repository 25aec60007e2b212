#pragma once
// Finds the file traces of one type: pictures or videos in the browser cache,
// shortcuts in the recent-documents folder, temporary files (other cache
// files and the temporary folder, both held back for two hours after a
// complete clean).
//
// Threads: Scan runs on one thread at a time (the examination manager's
// worker); RequestStop may come from any thread and ends a running scan at
// its next entry.

#include <atomic>
#include <memory>
#include <string_view>
#include <vector>

#include "clean/FileTraceDetail.h"
#include "clean/FileTraceEnvironment.h"

namespace velamen {

using FileTraceRows = std::vector<std::shared_ptr<CFileTraceDetail>>;

// The temporary folder is walked only when it is not the Windows drive's
// root ("C:" or "C:\", any case), is longer than three characters, and the
// Windows folder is known.
bool IsScannableTempFolder(std::wstring_view temp, std::wstring_view windowsFolder);

class CFileTraceScanner {
 public:
  explicit CFileTraceScanner(FileTraceEnvironment environment);
  CFileTraceScanner(const CFileTraceScanner&) = delete;
  CFileTraceScanner& operator=(const CFileTraceScanner&) = delete;

  // The rows of `type` (kTraceWebPictures, kTraceRecentFiles,
  // kTraceTempFiles, kTraceWebVideos) in the order found; none for another
  // type. Clears an earlier stop request first.
  FileTraceRows Scan(int type);
  void RequestStop() { stop_ = true; }

  const FileTraceEnvironment& Environment() const { return environment_; }

 private:
  enum class CacheKind { kPicture, kVideo, kOther };

  void ScanCache(CacheKind wanted, FileTraceRows& rows);
  void ScanRecent(FileTraceRows& rows);
  void ScanTemp(FileTraceRows& rows);

  const FileTraceEnvironment environment_;
  std::atomic<bool> stop_{false};
};

}  // namespace velamen
