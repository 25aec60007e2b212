#pragma once
// A painter of custom-drawn elements (kind "custom") that its owner keeps
// for longer than the elements it paints; the owner detaches it
// (SetPainter(null)) before it goes.

#include "common/UncountedComObject.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen {

using CCustomPainter = UncountedComObject<ICustomPaint, IID_ICustomPaint>;

}  // namespace velamen
