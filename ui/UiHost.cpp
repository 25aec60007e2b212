#include "ui/UiHost.h"

#include <mutex>

#include "suitelink/TrustedLoading.h"
#include "common/SuiteFolder.h"
#include "suitelink/SuitePaths.h"
#include "common/DllEntry.h"

namespace velamen {
namespace {

using DllGetClassObjectFunction = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);

template <typename Function>
Function ExportOf(HMODULE module, const char* name) {
  return DllEntry<Function>(module, name).get();
}

// A library of the UI host: the copy already loaded, else loaded after the
// trust decision. Never freed: skinned windows and their objects live in it
// until exit.
HMODULE HostLibrary(const std::wstring& path, TrustSources& sources, ScopedModule& loaded) {
  if (HMODULE already = ::GetModuleHandleW(path.c_str())) return already;
  if (!loaded) loaded = TrustedLoadLibrary(path, sources);
  return loaded.get();
}

struct HostState {
  // Held while a library of the host loads: fine while nothing a library
  // runs at load time calls back into this binding (it would deadlock).
  std::mutex lock;
  ScopedModule engine;
  ScopedModule proxyModule;
  std::wstring suiteFolder;
  // The proxy's three objects, kept for the process like their library.
  ComPtr<ISiteUIProxy> siteUiProxy;
  ComPtr<IMiniUICompatible> compatible;
  ComPtr<IChangeSkinManager> changeSkin;
  ComPtr<ISkinRoot> root;
};

HostState& State() {
  static HostState* state = new HostState();  // outlives static destruction, like the libraries
  return *state;
}

}  // namespace

HMODULE UiHostEngine(const std::wstring& suiteFolder, TrustSources& sources) {
  HostState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  return HostLibrary(suiteFolder + kUiHostEngineFile, sources, state.engine);
}

ComPtr<ISkinRoot> CreateUiRoot(HMODULE engine) {
  ComPtr<ISkinRoot> root;
  const auto getClassObject = ExportOf<DllGetClassObjectFunction>(engine, "DllGetClassObject");
  if (getClassObject == nullptr) return root;
  ComPtr<IClassFactory> factory;
  if (FAILED(getClassObject(CLSID_SkinRoot, IID_IClassFactory, factory.PutVoid())) || !factory) return root;
  if (FAILED(factory->CreateInstance(nullptr, IID_ISkinRoot, root.PutVoid()))) root.Reset();
  return root;
}

ComPtr<ISiteUIProxy> BindUiHostProxy(const std::wstring& suiteFolder, const wchar_t* relativePath,
                                     TrustSources& sources) {
  HostState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (state.siteUiProxy) return state.siteUiProxy;
  const HMODULE module = HostLibrary(suiteFolder + relativePath, sources, state.proxyModule);
  const auto getSiteUi = ExportOf<GetSiteUIProxyFunction>(module, "GetSiteUIProxy");
  const auto getCompatible = ExportOf<GetMiniUICompatibleFunction>(module, "GetMiniUICompatible");
  const auto getChangeSkin = ExportOf<GetChangeSkinManagerFunction>(module, "GetChangeSkinManager");
  if (getSiteUi == nullptr || getCompatible == nullptr || getChangeSkin == nullptr) return nullptr;
  ComPtr<ISiteUIProxy> siteUi = ComPtr<ISiteUIProxy>::Attach(getSiteUi());
  ComPtr<IMiniUICompatible> compatible = ComPtr<IMiniUICompatible>::Attach(getCompatible());
  ComPtr<IChangeSkinManager> changeSkin = ComPtr<IChangeSkinManager>::Attach(getChangeSkin());
  if (!siteUi || !compatible) return nullptr;
  state.siteUiProxy = siteUi;
  state.compatible = std::move(compatible);
  state.changeSkin = std::move(changeSkin);
  return siteUi;
}

ComPtr<ISiteUIProxy> BoundUiHostProxy() {
  HostState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.siteUiProxy;
}

void LoadUiHostLibrariesAhead(const std::wstring& suiteFolder, TrustSources& sources) {
  HostState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  (void)HostLibrary(suiteFolder + kUiHostEngineFile, sources, state.engine);
  (void)HostLibrary(suiteFolder + kUiHostProxyFile, sources, state.proxyModule);
}

bool LoadUiHost(const std::wstring& suiteFolder, TrustSources& sources) {
  if (suiteFolder.empty() || ::GetFileAttributesW(suiteFolder.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  {
    std::lock_guard<std::mutex> guard(State().lock);
    State().suiteFolder = suiteFolder;
  }
  const HMODULE engine = UiHostEngine(suiteFolder, sources);
  if (ExportOf<DllGetClassObjectFunction>(engine, "DllGetClassObject") == nullptr) return false;
  const ComPtr<ISiteUIProxy> proxy = BindUiHostProxy(suiteFolder, kUiHostProxyFile, sources);
  if (!proxy) return false;
  // Layouts and themes may name their files relative to the theme root; a
  // missing root is reported when the resource manager loads the theme.
  ::SetCurrentDirectoryW(ThemeRootFor(suiteFolder).c_str());
  ComPtr<ISkinRoot> root = CreateUiRoot(engine);
  if (!root || FAILED(proxy->SetRoot(root.Get()))) return false;
  std::lock_guard<std::mutex> guard(State().lock);
  State().root = std::move(root);
  return true;
}

std::wstring UiHostFolder() {
  {
    std::lock_guard<std::mutex> guard(State().lock);
    if (!State().suiteFolder.empty()) return State().suiteFolder;
  }
  return GetSuiteFolder();
}

ComPtr<ISkinRoot> LoadedUiRoot() {
  std::lock_guard<std::mutex> guard(State().lock);
  return State().root;
}

ScaleFunction UiHostScale() {
  // Never loads the engine: before the host is up nothing is drawn anyway.
  const HMODULE engine = ::GetModuleHandleW((UiHostFolder() + kUiHostEngineFile).c_str());
  return engine != nullptr ? ExportOf<ScaleFunction>(engine, "scale") : nullptr;
}

}  // namespace velamen
