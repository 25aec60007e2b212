#pragma once
// Building a page's layout file into its content element.

#include <string>

#include "suite/skinhost/SkinHost.h"

namespace velamen {

// Loads the layout at `path` and builds its children into `content`. False
// (content left as it was) when the file is missing or malformed.
bool BuildPageLayout(ISkinRoot* uiRoot, ISkinElement* content, const std::wstring& path);

}  // namespace velamen
