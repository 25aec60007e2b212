#pragma once
// The suite's UI host library, which renders every window from its layout.

#include <windows.h>

#include <string>

namespace velamen {

// The UI host engine ("skinhost.dll" of the suite folder): the copy already
// loaded, else loaded after the trust decision and kept for the rest of the
// process. Null when missing or untrusted. Not owned by the caller.
HMODULE UiHostEngine(const std::wstring& suiteFolder);

// Binds the UI host (engine, proxy and root object) for the suite folder.
// False when the folder or any part of the host is missing.
bool LoadUiHost(const std::wstring& suiteFolder);

}  // namespace velamen
