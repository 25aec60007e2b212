#include "clean/CleanPrivacyExamine.h"

#include "clean/CleanTimeRecord.h"
#include "clean/TraceDeleter.h"

namespace velamen {

CCleanPrivacyExamine::CCleanPrivacyExamine(FileTraceEnvironment environment) : scanner_(std::move(environment)) {}

HRESULT CCleanPrivacyExamine::Scan(int type, int* count) {
  if (count != nullptr) *count = 0;
  if (RowsOf(type) == nullptr) return S_OK;
  FileTraceRows found = scanner_.Scan(type);
  const std::lock_guard<std::mutex> hold(lock_);
  FileTraceRows& rows = *RowsOf(type);
  // The rows replaced may still be listed by an item; it frees them.
  rows = std::move(found);
  if (count != nullptr) *count = static_cast<int>(rows.size());
  return S_OK;
}

HRESULT CCleanPrivacyExamine::Stop(int) {
  scanner_.RequestStop();
  return S_OK;
}

HRESULT CCleanPrivacyExamine::Clean(int type) {
  FileTraceRows rows;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    if (RowsOf(type) == nullptr) return S_OK;
    rows = *RowsOf(type);
  }
  CTraceDeleter deleter;
  bool everyRowChecked = true;
  for (const auto& row : rows) {
    if (!row || !row->IsChecked()) {
      everyRowChecked = false;
      continue;
    }
    deleter.Delete(row->GetDisplayText(), row->RootLength());
  }
  if (type == kTraceTempFiles && everyRowChecked) {
    const FileTraceEnvironment& environment = scanner_.Environment();
    CCleanTimeRecord(environment.cleanTimeRecordPath).WriteTime(environment.clock());
  }
  return S_OK;
}

int CCleanPrivacyExamine::GetCount(int type) const {
  const std::lock_guard<std::mutex> hold(lock_);
  const FileTraceRows* rows = RowsOf(type);
  return rows == nullptr ? 0 : static_cast<int>(rows->size());
}

DetailPtr CCleanPrivacyExamine::GetDetail(int type, int index) const {
  const std::lock_guard<std::mutex> hold(lock_);
  const FileTraceRows* rows = RowsOf(type);
  if (rows == nullptr || index < 0 || index >= static_cast<int>(rows->size())) return nullptr;
  return (*rows)[index];
}

FileTraceRows* CCleanPrivacyExamine::RowsOf(int type) {
  return const_cast<FileTraceRows*>(static_cast<const CCleanPrivacyExamine*>(this)->RowsOf(type));
}

const FileTraceRows* CCleanPrivacyExamine::RowsOf(int type) const {
  if (type < kTraceWebPictures || type > kTraceWebVideos) return nullptr;
  return &rows_[type - kTraceWebPictures];
}

}  // namespace velamen
