#include "app/CloudQueryStart.h"

namespace velamen {

ScopedHandle StartCloudAntiTrackQuery(const std::wstring&) {
  // The signed query and its answer handling belong to the anti-tracking
  // HTTP task, which is not part of the program yet: nothing is asked.
  return ScopedHandle();
}

}  // namespace velamen
