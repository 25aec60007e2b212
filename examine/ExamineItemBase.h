#pragma once
// The state and default behaviour every examination item shares. A concrete
// item sets its identity (name, level, kind, ...) in its constructor and
// overrides Scan, Fix and Cancel.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "examine/ExamineItem.h"

namespace velamen {

class CExamineItemBase : public IExamineItem {
 public:
  explicit CExamineItemBase(int id) : id_(id) {}
  CExamineItemBase(const CExamineItemBase&) = delete;
  CExamineItemBase& operator=(const CExamineItemBase&) = delete;

  std::wstring GetName() const override { return name_; }
  std::wstring GetFullName() const override { return fullName_; }
  std::wstring GetIcon() const override { return icon_; }
  std::wstring GetSoftId() const override { return softId_; }
  HRESULT Scan() override { return E_NOTIMPL; }
  HRESULT Fix() override;
  int GetKind() const override { return kind_; }
  void Reset() override;
  bool IsSafe() const override { return risk_ == 0; }
  bool IsFixed() const override { return fixed_; }
  void SetChecked(bool checked, bool applyToDetails) override;
  bool IsChecked() const override { return checked_; }
  void SetDefaultChecked(bool value) override { defaultChecked_ = value; }
  bool GetDefaultChecked() const override { return defaultChecked_; }
  bool HasDetails() const override { return GetDetailCount() != 0; }
  int GetDetailCount() const override;
  DetailPtr GetDetail(int index) const override;
  // A null row is not listed.
  void AddDetail(DetailPtr detail) override;
  void Cancel() override {}
  int GetId() const override { return id_; }
  bool IsRecommended() const override { return recommended_; }
  int GetLevel() const override { return level_; }
  std::wstring GetTitle() const override { return title_; }
  std::wstring GetDescription() const override;
  int GetRisk() const override { return risk_; }
  std::wstring GetActionText() const override { return {}; }
  bool NeedsFix() const override { return !fixed_ && risk_ != 0; }
  HRESULT Invoke(LPARAM) override { return E_NOTIMPL; }
  bool HasResult() const override { return hasResult_; }

 protected:
  void SetDescription(std::wstring description);
  // Drops the checked rows (those a clean deleted), keeping the others in
  // order; answers how many remain.
  int RemoveCheckedDetails();
  void ClearDetails();

  // The flags and the risk change on the worker while the page may read
  // them (CountRisky during a fix run), hence atomic.
  std::atomic<bool> fixed_{false};
  bool recommended_ = false;
  const int id_;
  int level_ = 0;
  std::atomic<int> risk_{0};
  // Identity, set by the concrete item's constructor and fixed afterwards.
  std::wstring name_;
  std::wstring fullName_;
  std::wstring icon_;
  std::wstring softId_;
  std::wstring title_;
  std::atomic<bool> defaultChecked_{true};
  std::atomic<bool> checked_{true};
  int kind_ = 0;
  std::atomic<bool> hasResult_{true};

 private:
  std::vector<DetailPtr> DetailsSnapshot() const;

  // Guards what a scan or fix rewrites while a page or the detail dialog may
  // be reading it. Held only to copy or change these members: never across a
  // call into a row or any other component's code.
  mutable std::mutex lock_;
  std::wstring description_;
  std::vector<DetailPtr> details_;
};

}  // namespace velamen
