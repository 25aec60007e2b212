#pragma once
// The proxy's skinned message box: a modal popup built from the engine's
// layout document, answering like MessageBoxW (IDOK...IDNO).

#include <windows.h>

#include "suite/skinhost/SkinHost.h"

namespace velamen::skinhost {

// 0 when the box could not be built (no root, no window, bad layout).
int RunMessageBox(ISkinRoot* root, HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

}  // namespace velamen::skinhost
