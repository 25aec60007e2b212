#pragma once
// The event sink every skinned window implements (DIID_Isite_events). The
// window object owns its own lifetime: connections hold it only while the
// window lives (CSiteUIBase drops them first).

#include "common/UncountedComObject.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen {

using SiteEventSink = UncountedComObject<ISiteEvents, DIID_Isite_events>;

}  // namespace velamen
