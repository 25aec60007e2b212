#pragma once
// Brings up the built UI host from the suite image for the main window's
// tests: engine, proxy, the skin's common resources, and the process's UI
// root.

#include <string>

#include "tests/skinhost/EngineLoader.h"

namespace velamen::test {

// False when a step fails. Sets the current directory to the theme root.
bool LoadTestSkin(skinhost::test::EngineLoader& loader, const std::wstring& imageFolder);

}  // namespace velamen::test
