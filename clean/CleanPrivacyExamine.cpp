/*
 * Each served type keeps its own slot in rows_, chosen by RowsIndex. Scan lets the scanner find
 * rows without the lock and swaps them into the slot. Clean copies the slot under the lock and
 * deletes each checked row through CTraceDeleter, bounded by the row's root length. A
 * temporary-files clean that left no row unchecked writes the clean time from the environment's
 * clock. Stop forwards to the scanner.
 */
#include "clean/CleanPrivacyExamine.h"

#include <utility>

#include "clean/CleanTimeRecord.h"
#include "clean/TraceDeleter.h"

namespace velamen {

CCleanPrivacyExamine::CCleanPrivacyExamine(FileTraceEnvironment environment) : scanner_(std::move(environment)) {}

HRESULT CCleanPrivacyExamine::Scan(int type, int* count) {
  if (count != nullptr) *count = 0;
  const int index = RowsIndex(type);
  if (index < 0) return S_OK;
  // The scan runs unlocked, so the page can read the other types' rows meanwhile.
  FileTraceRows found = scanner_.Scan(type);
  // Rows replaced go when their last holder (maybe an item) lets them go,
  // and not while the lock is held.
  FileTraceRows replaced;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    replaced = std::exchange(rows_[index], std::move(found));
    if (count != nullptr) *count = static_cast<int>(rows_[index].size());
  }
  return S_OK;
}

HRESULT CCleanPrivacyExamine::Stop(int) {
  scanner_.RequestStop();
  return S_OK;
}

HRESULT CCleanPrivacyExamine::Clean(int type) {
  const int index = RowsIndex(type);
  if (index < 0) return S_OK;
  FileTraceRows rows;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    // A copy of the shared pointers: deletion runs without the lock, and a rescan cannot free
    // these rows midway.
    rows = rows_[index];
  }
  CTraceDeleter deleter;
  bool everyRowChecked = true;
  for (const auto& row : rows) {
    // A null or unchecked row makes the clean incomplete, so no time is recorded.
    if (!row || !row->IsChecked()) {
      everyRowChecked = false;
      continue;
    }
    deleter.Delete(row->GetDisplayText(), row->RootLength());
  }
  // An empty row list also counts as complete here, so cleaning temporary files that found nothing
  // still records the time.
  if (type == kTraceTempFiles && everyRowChecked) {
    const FileTraceEnvironment& environment = scanner_.Environment();
    CCleanTimeRecord(environment.cleanTimeRecordPath).WriteTime(environment.clock());
  }
  return S_OK;
}

int CCleanPrivacyExamine::GetCount(int type) const {
  const int rowsIndex = RowsIndex(type);
  if (rowsIndex < 0) return 0;
  const std::lock_guard<std::mutex> hold(lock_);
  return static_cast<int>(rows_[rowsIndex].size());
}

DetailPtr CCleanPrivacyExamine::GetDetail(int type, int index) const {
  const int rowsIndex = RowsIndex(type);
  if (rowsIndex < 0) return nullptr;
  const std::lock_guard<std::mutex> hold(lock_);
  const FileTraceRows& rows = rows_[rowsIndex];
  if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
  return rows[index];
}

int CCleanPrivacyExamine::RowsIndex(int type) {
  // Types 3 to 6 map to slots 0 to 3; type 5 gives 2, and anything outside gives −1.
  return type >= kTraceWebPictures && type <= kTraceWebVideos ? type - kTraceWebPictures : -1;
}

}  // namespace velamen
