#pragma once
// The suite's UI host library, which renders every window from its layout:
// the engine "skinhost.dll" of the suite folder and its proxy
// "UTILS\SkinHostProxy.dll".

#include <windows.h>

#include <string>

#include "suitelink/TrustDecision.h"
#include "common/ComPtr.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen {

// The UI host engine ("skinhost.dll" of the suite folder): the copy already
// loaded, else loaded after the trust decision and kept for the rest of the
// process. Null when missing or untrusted. Not owned by the caller.
HMODULE UiHostEngine(const std::wstring& suiteFolder, TrustSources& sources = SuiteTrustSources());

// The root object from the engine's class factory (one per process: the
// engine answers the same root every time). Null when the engine has no
// factory for it.
ComPtr<ISkinRoot> CreateUiRoot(HMODULE engine);

// Binds the proxy once per process: the library (already loaded, else
// loaded after the trust decision from `relativePath` below the suite
// folder), its three exports called, the first two results required. The
// bound proxy object, or null when a step fails (a later call tries again).
ComPtr<ISiteUIProxy> BindUiHostProxy(const std::wstring& suiteFolder, const wchar_t* relativePath,
                                     TrustSources& sources = SuiteTrustSources());
// The proxy object once bound, else null.
ComPtr<ISiteUIProxy> BoundUiHostProxy();

// The trust decision consults `sources` before any library is loaded.

// Loads the engine's and the proxy's libraries as UiHostEngine and
// BindUiHostProxy would, binding nothing: a start loads them on another
// thread while it does other work, and LoadUiHost then finds them loaded.
void LoadUiHostLibrariesAhead(const std::wstring& suiteFolder, TrustSources& sources = SuiteTrustSources());

// Binds the UI host for the suite folder: engine, proxy, the current
// directory set to the theme root, and the root object handed to the proxy.
// False (silently) when the folder or any part of the host is missing.
bool LoadUiHost(const std::wstring& suiteFolder, TrustSources& sources = SuiteTrustSources());
// The suite folder the UI host was loaded from: the folder LoadUiHost was
// last given, else GetSuiteFolder(). Skin paths and component checks are
// below it.
std::wstring UiHostFolder();
// The root LoadUiHost created, or null.
ComPtr<ISkinRoot> LoadedUiRoot();
// The engine's "scale" export (units to pixels at the screen's DPI) once the
// host is loaded; null otherwise, and then lengths are used unscaled.
ScaleFunction UiHostScale();

}  // namespace velamen
