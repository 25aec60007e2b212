#pragma once
// Process-wide state of the engine: the resources of the one UI root.

#include "suite/skinhost/ResourceStore.h"

namespace velamen::skinhost {

// The resources elements draw with; null until a root exists. UI thread.
ResourceStore* CurrentResources();
void SetCurrentResources(ResourceStore* resources);

}  // namespace velamen::skinhost
