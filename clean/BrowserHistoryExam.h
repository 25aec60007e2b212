#pragma once
// The browser-history examiner (type 0): one row per URL history entry, then
// one per typed address (an address in both gives two rows). A clean deletes
// the checked URLs from the history and from the typed addresses, which keep
// their order under the names url1, url2, ...
//
// Threads: see IPrivacyState. Stop signals an event that the history listing
// looks at between entries.

#include <memory>
#include <mutex>
#include <vector>

#include "clean/PrivacyState.h"
#include "clean/UrlHistory.h"
#include "common/UniqueHandle.h"
#include "examine/DetailBase.h"

namespace velamen {

class CBrowserHistoryExam : public IPrivacyState {
 public:
  // Null history: the system's service.
  explicit CBrowserHistoryExam(std::unique_ptr<IUrlHistory> history = nullptr);

  HRESULT Scan(int type, int* count) override;
  HRESULT Stop(int type) override;
  HRESULT Clean(int type) override;
  int GetCount(int type) const override;
  DetailPtr GetDetail(int type, int index) const override;

 private:
  std::unique_ptr<IUrlHistory> history_;
  // Manual-reset; cleared when a scan starts.
  ScopedHandle stopEvent_;
  mutable std::mutex lock_;
  // What the last scan found: the history entries and every row.
  std::vector<UrlHistoryEntry> historyEntries_;
  std::vector<std::shared_ptr<CDetailBase>> rows_;
};

}  // namespace velamen
