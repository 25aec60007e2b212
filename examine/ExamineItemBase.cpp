#include "examine/ExamineItemBase.h"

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
  const std::lock_guard<std::mutex> guard(lock_);
  for (const DetailPtr& detail : details_) detail->SetChecked(checked);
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
  const std::lock_guard<std::mutex> guard(lock_);
  std::erase_if(details_, [](const DetailPtr& detail) { return detail->IsChecked(); });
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

