#pragma once
// The privacy check's first examination: whether the protections that guard
// the machine while it is idle are on.

#include <memory>

#include "examine/Examines.h"
#include "privacycheck/IdleProtection.h"

namespace velamen {

class CGuardExamine final : public CExamines {
 public:
  explicit CGuardExamine(std::unique_ptr<IIdleProtection> idleProtection);
};

}  // namespace velamen
