/*
 * Scan lists the history through the injected IUrlHistory and reads the typed addresses, building
 * one checked row per URL; it then swaps the entries and rows into the fields that lock_ guards.
 * Clean copies the checked rows' texts and the scanned history URLs under that lock, then deletes
 * outside it. History entries match a checked row without regard to case. Typed addresses must
 * match it exactly. GetCount and GetDetail read only what the last scan stored. The manual-reset
 * stopEvent_ is cleared by each Scan and set by Stop.
 */
#include "clean/BrowserHistoryExam.h"

#include <unordered_set>

#include "clean/SystemUrlHistory.h"
#include "clean/TypedUrls.h"
#include "common/UrlEscape.h"

namespace velamen {
namespace {

// Every row starts checked, so a clean with no change on the page deletes every URL the scan
// found.
std::shared_ptr<CDetailBase> MakeUrlRow(const std::wstring& url) {
  auto row = std::make_shared<CDetailBase>(url, url);
  row->SetChecked(true);
  row->SetPlaceholder(false);
  return row;
}

// A key under which URLs equal without regard to case meet.
std::wstring CaseKey(std::wstring text) {
  // Upper-cases a copy in place; an empty text is returned as it came.
  if (!text.empty()) ::CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

}  // namespace

// The event is manual-reset and starts unsignalled, so a Stop stays in force until the next Scan
// clears it.
CBrowserHistoryExam::CBrowserHistoryExam(std::unique_ptr<IUrlHistory> history)
    : history_(history ? std::move(history) : std::make_unique<CSystemUrlHistory>()),
      stopEvent_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

HRESULT CBrowserHistoryExam::Scan(int type, int* count) {
  // Zeroed first, so a type this examiner does not serve reports a count of 0.
  if (count != nullptr) *count = 0;
  if (type != kTraceBrowserHistory) return S_OK;
  ::ResetEvent(stopEvent_.get());

  std::vector<UrlHistoryEntry> entries;
  history_->Enumerate([&](const UrlHistoryEntry& entry) {
    // Once Stop has set the event, each further entry is refused by returning false. The entries
    // taken so far still replace the previous scan's.
    if (::WaitForSingleObject(stopEvent_.get(), 0) == WAIT_OBJECT_0) return false;
    entries.push_back(entry);
    return true;
  });
  std::vector<std::shared_ptr<CDetailBase>> rows;
  // Rows are built outside the lock, so the page can keep reading the previous rows while a scan
  // runs.
  for (const UrlHistoryEntry& entry : entries) rows.push_back(MakeUrlRow(entry.url));
  // Typed addresses follow the history rows. An address found in both places therefore gives two
  // rows.
  for (const std::wstring& url : ReadTypedUrls()) rows.push_back(MakeUrlRow(url));

  // Entries and rows are replaced together under one lock, so a reader never sees rows from one
  // scan with entries from another.
  const std::lock_guard<std::mutex> hold(lock_);
  historyEntries_ = std::move(entries);
  rows_ = std::move(rows);
  if (count != nullptr) *count = static_cast<int>(rows_.size());
  return S_OK;
}

HRESULT CBrowserHistoryExam::Stop(int) {
  ::SetEvent(stopEvent_.get());
  return S_OK;
}

HRESULT CBrowserHistoryExam::Clean(int type) {
  if (type != kTraceBrowserHistory) return S_OK;
  // Exact texts, for the typed addresses.
  std::unordered_set<std::wstring> checked;
  std::unordered_set<std::wstring> checkedAnyCase;
  std::vector<std::wstring> historyUrls;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    for (const auto& row : rows_) {
      if (!row->IsChecked()) continue;
      checked.insert(row->GetDisplayText());
      checkedAnyCase.insert(CaseKey(row->GetDisplayText()));
    }
    // URLs are copied so the deletions below run without holding the lock.
    for (const UrlHistoryEntry& entry : historyEntries_) historyUrls.push_back(entry.url);
  }
  // With nothing checked, neither the history nor the typed addresses are touched.
  if (checked.empty()) return S_OK;

  for (const std::wstring& url : historyUrls) {
    if (checkedAnyCase.count(CaseKey(url)) == 0) continue;
    // The history may hold the address escaped or as typed.
    history_->DeleteUrl(EscapeNonAscii(url));
    history_->DeleteUrl(url);
  }

  // The typed addresses are read again now rather than taken from the scan. One typed since the
  // scan is kept unless it equals a checked row.
  const std::vector<std::wstring> typed = ReadTypedUrls();
  std::vector<std::wstring> kept;
  for (const std::wstring& url : typed) {
    if (checked.count(url) == 0) kept.push_back(url);
  }
  // Only a key that loses an address is written anew.
  if (kept.size() != typed.size()) WriteTypedUrls(kept);
  return S_OK;
}

int CBrowserHistoryExam::GetCount(int type) const {
  if (type != kTraceBrowserHistory) return 0;
  const std::lock_guard<std::mutex> hold(lock_);
  return static_cast<int>(rows_.size());
}

DetailPtr CBrowserHistoryExam::GetDetail(int type, int index) const {
  const std::lock_guard<std::mutex> hold(lock_);
  if (type != kTraceBrowserHistory || index < 0 || index >= static_cast<int>(rows_.size())) return nullptr;
  return rows_[index];
}

}  // namespace velamen
