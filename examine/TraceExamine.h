#pragma once
// The trace-cleaning page's examination of the cleaning engine's categories,
// one item per category of the clean-privacy configuration, in file order.

#include "examine/Examines.h"

namespace velamen {

class CTraceExamine : public CExamines {};

}  // namespace velamen
