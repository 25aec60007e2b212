#pragma once
// The file-trace examiner: web pictures (type 3), recent file access (4),
// temporary files (5) and web videos (6), each with its own rows. A scan of a
// type replaces that type's rows; the others stay until their own next scan.
// A clean deletes what the checked rows name, never outside the folder a row
// was found in; after a complete clean of the temporary files it records the
// time, which holds them back for two hours.
//
// Threads: see IPrivacyState. The rows are guarded, so a page may read them
// while the worker is idle or busy with another type.

#include <array>
#include <mutex>

#include "clean/FileTraceScanner.h"
#include "clean/PrivacyState.h"

namespace velamen {

class CCleanPrivacyExamine : public IPrivacyState {
 public:
  explicit CCleanPrivacyExamine(FileTraceEnvironment environment = SystemFileTraceEnvironment());

  HRESULT Scan(int type, int* count) override;
  HRESULT Stop(int type) override;
  HRESULT Clean(int type) override;
  int GetCount(int type) const override;
  DetailPtr GetDetail(int type, int index) const override;

 private:
  // Where the rows of a type are kept; -1 for a type not served here.
  static int RowsIndex(int type);

  CFileTraceScanner scanner_;
  mutable std::mutex lock_;
  // Pictures, recent files, temporary files, videos: types 3 to 6.
  std::array<FileTraceRows, 4> rows_;
};

}  // namespace velamen
