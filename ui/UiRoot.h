#pragma once
// The process's UI root: the one skin root every page and dialog builds on.

#include "common/ComPtr.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen {

// The published root, or null before the resource manager published one.
// UI thread only, like every call into the UI host.
ComPtr<ISkinRoot> ProcessUiRoot();
void PublishProcessUiRoot(ISkinRoot* root);

}  // namespace velamen
