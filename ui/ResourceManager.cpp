/*
 * Brings up the skin for the process. Init binds the UI host proxy, then uses the given root or
 * creates one from the engine. It attaches that root to the proxy and publishes it. LoadSkin then
 * loads the theme and its description, and registers the common resource document with the root.
 * MainResMgr keeps one manager for the process, and InitResourceManager runs Init against the UI
 * host folder.
 */
#include "ui/ResourceManager.h"

#include <shlwapi.h>

#include "ui/SkinPaths.h"
#include "ui/SkinnedMessageBox.h"
#include "ui/UiHost.h"
#include "ui/UiRoot.h"
#include "suitelink/SuitePaths.h"

namespace velamen {

bool CMainResMgr::Init(ISkinRoot* uiRoot, const std::wstring& suiteFolder, TrustSources& sources) {
  // Only a completed Init blocks another one: after any failure initialised_ stays false, and a
  // new call replaces uiRoot_.
  if (initialised_) return false;
  uiRoot_ = ComPtr<ISkinRoot>(uiRoot);
  const ComPtr<ISiteUIProxy> proxy = BindUiHostProxy(suiteFolder, kUiHostProxyFile, sources);
  if (!proxy) return false;
  if (!uiRoot_) uiRoot_ = CreateUiRoot(UiHostEngine(suiteFolder, sources));
  if (!uiRoot_ || FAILED(proxy->SetRoot(uiRoot_.Get()))) return false;
  // Published before the skin loads, so the root stays published even when LoadSkin then fails.
  PublishProcessUiRoot(uiRoot_.Get());
  if (!LoadSkin(suiteFolder)) {
    ShowSkinnedMessageBox(nullptr, kMissingSkinText, kProgramDisplayName, MB_OK | MB_ICONERROR);
    return false;
  }
  initialised_ = true;
  return true;
}

bool CMainResMgr::LoadSkin(const std::wstring& suiteFolder) {
  ComPtr<ISkinManager> skinManager;
  if (SUCCEEDED(uiRoot_->GetSkinManager(skinManager.Put())) && skinManager) {
    const std::wstring theme = ProgramThemeFileFor(suiteFolder);
    // The theme file is optional and its load result is ignored, but the description must exist
    // and load; without a skin manager both steps are skipped.
    if (::PathFileExistsW(theme.c_str())) skinManager->LoadTheme(theme.c_str());
    const std::wstring description = ProgramThemeDescriptionFor(suiteFolder);
    if (!::PathFileExistsW(description.c_str()) || FAILED(skinManager->LoadTheme(description.c_str()))) return false;
  }
  ComPtr<IResourceDocument> common;
  ComPtr<IResourceRegistry> registry;
  return SUCCEEDED(uiRoot_->CreateObject(CLSID_ResourceDocument, IID_IResourceDocument, common.PutVoid())) && common &&
         SUCCEEDED(common->LoadFile(CommonResourceFileFor(suiteFolder).c_str())) &&
         SUCCEEDED(uiRoot_->GetResourceRegistry(registry.Put())) && registry &&
         SUCCEEDED(registry->Register(common.Get()));
}

HBITMAP CMainResMgr::GetImage(const wchar_t* key) const { return uiRoot_ ? uiRoot_->GetImage(key) : nullptr; }

CMainResMgr& MainResMgr() {
  static CMainResMgr* manager = new CMainResMgr();  // the root it holds lives in a library never unloaded
  return *manager;
}

bool InitResourceManager(ISkinRoot* uiRoot) { return MainResMgr().Init(uiRoot, UiHostFolder()); }

}  // namespace velamen
