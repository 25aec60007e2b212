#pragma once
// The main resource manager: brings up the skin (theme, description and
// common resources) on the UI root and publishes the root for every page
// and dialog.

#include <windows.h>

#include <string>

#include "suitelink/TrustDecision.h"
#include "common/ComPtr.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen {

inline constexpr wchar_t kMissingSkinText[] = L"Velamen文件缺失，启动失败！请重新安装此功能。";

class CMainResMgr {
 public:
  // The steps of InitResourceManager for a suite folder, the UI host's
  // libraries loaded after the trust decision of `sources`. A second call
  // answers false.
  bool Init(ISkinRoot* uiRoot, const std::wstring& suiteFolder, TrustSources& sources = SuiteTrustSources());
  // The image the UI root holds for a key ("IDI_TAB_EXAMINE"); null without
  // a root or for an unknown key. Owned by the root.
  HBITMAP GetImage(const wchar_t* key) const;
  bool initialised() const { return initialised_; }

 private:
  // The theme, its description and the common resources on the root.
  bool LoadSkin(const std::wstring& suiteFolder);

  bool initialised_ = false;
  ComPtr<ISkinRoot> uiRoot_;
};

// The process's resource manager, created on first use. UI thread.
CMainResMgr& MainResMgr();

// Prepares the skin on `uiRoot` (the root LoadUiHost made; null makes one
// from the engine) for the suite folder. False ends the interactive run
// before any window exists: silently when the UI host is missing, after the
// error box when the skin's files are.
bool InitResourceManager(ISkinRoot* uiRoot);

}  // namespace velamen
