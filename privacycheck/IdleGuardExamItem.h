#pragma once
// The privacy check's first item: is idle-time protection on? Its fix
// switches it on.

#include <memory>

#include "examine/ExamineItemBase.h"
#include "privacycheck/IdleProtection.h"

namespace velamen {

class CIdleGuardExamItem final : public CExamineItemBase {
 public:
  static constexpr int kId = 15;

  explicit CIdleGuardExamItem(std::unique_ptr<IIdleProtection> protection);

  HRESULT Scan() override;
  // Where no protection component is there to switch, nothing was turned
  // on: the item stays risky and answers E_FAIL.
  HRESULT Fix() override;
  std::wstring GetActionText() const override;

 private:
  const std::unique_ptr<IIdleProtection> protection_;
};

}  // namespace velamen
