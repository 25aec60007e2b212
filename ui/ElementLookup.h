#pragma once
// Finding an element below another one, for rows and pages that hold their
// parent element rather than a whole window.

#include "common/ComPtr.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen {

// A descendant of `parent` (deep) by control id; null when absent or when
// `parent` is null.
inline ComPtr<ISkinElement> FindDescendant(ISkinElement* parent, LONG id) {
  ComPtr<ISkinElement> found;
  if (parent != nullptr) parent->FindById(id, found.Put());
  return found;
}

}  // namespace velamen
