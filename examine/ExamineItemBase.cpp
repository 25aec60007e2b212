#include "examine/ExamineItemBase.h"

#include <algorithm>

namespace velamen {

HRESULT CExamineItemBase::Fix() {
  fixed_ = true;
  return S_OK;
}

void CExamineItemBase::Reset() {
  fixed_ = false;
  risk_ = 0;
  checked_ = defaultChecked_.load();
  ClearDetails();
}

void CExamineItemBase::SetChecked(bool checked, bool applyToDetails) {
  checked_ = checked;
  if (!applyToDetails) return;
  // A row may call back into its item (to recount, say): never call one with
  // the lock held.
  for (const DetailPtr& detail : DetailsSnapshot()) detail->SetChecked(checked);
}

std::vector<DetailPtr> CExamineItemBase::DetailsSnapshot() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return details_;
}

int CExamineItemBase::GetDetailCount() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(details_.size());
}

DetailPtr CExamineItemBase::GetDetail(int index) const {
  const std::lock_guard<std::mutex> guard(lock_);
  if (index < 0 || static_cast<size_t>(index) >= details_.size()) return nullptr;
  return details_[static_cast<size_t>(index)];
}

void CExamineItemBase::AddDetail(DetailPtr detail) {
  if (!detail) return;
  const std::lock_guard<std::mutex> guard(lock_);
  details_.push_back(std::move(detail));
}

std::wstring CExamineItemBase::GetDescription() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return description_;
}

void CExamineItemBase::SetDescription(std::wstring description) {
  const std::lock_guard<std::mutex> guard(lock_);
  description_ = std::move(description);
}

int CExamineItemBase::RemoveCheckedDetails() {
  // The rows are asked outside the lock, then the checked ones removed by identity.
  std::vector<DetailPtr> checked;
  for (const DetailPtr& detail : DetailsSnapshot()) {
    if (detail->IsChecked()) checked.push_back(detail);
  }
  std::vector<DetailPtr> dropped;  // freed after the lock is released
  const std::lock_guard<std::mutex> guard(lock_);
  std::erase_if(details_, [&](const DetailPtr& detail) {
    if (std::find(checked.begin(), checked.end(), detail) == checked.end()) return false;
    dropped.push_back(detail);
    return true;
  });
  return static_cast<int>(details_.size());
}

void CExamineItemBase::ClearDetails() {
  // Rows an examiner shares stay alive there; those only the item held are
  // freed here, outside the lock.
  std::vector<DetailPtr> dropped;
  {
    const std::lock_guard<std::mutex> guard(lock_);
    dropped.swap(details_);
  }
}

}  // namespace velamen

