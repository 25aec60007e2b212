#pragma once
// The privacy check's first examination: whether the protections that guard
// the machine while it is idle are on.

#include "examine/Examines.h"

namespace velamen {

class CGuardExamine : public CExamines {};

}  // namespace velamen
