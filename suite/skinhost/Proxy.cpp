// SkinHostProxy.dll: the proxy object that holds the UI root for the suite's
// components, its compatibility and change-skin views, and the message-box
// service.
#include <windows.h>

#include "common/ComPtr.h"
#include "suite/skinhost/MessageBoxWindow.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen::skinhost {

namespace {

class Proxy final : public ISiteUIProxy, public IMiniUICompatible, public IChangeSkinManager, public IMessageBoxService {
 public:
  HRESULT __stdcall QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_ISiteUIProxy) *out = static_cast<ISiteUIProxy*>(this);
    else if (iid == IID_IMiniUICompatible) *out = static_cast<IMiniUICompatible*>(this);
    else if (iid == IID_IChangeSkinManager) *out = static_cast<IChangeSkinManager*>(this);
    else if (iid == IID_IMessageBoxService) *out = static_cast<IMessageBoxService*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  // One proxy per process for the life of the module: counting is kept for
  // the callers' discipline but never frees it.
  ULONG __stdcall AddRef() override { return ++refs_; }
  ULONG __stdcall Release() override { return refs_ > 1 ? --refs_ : 1; }

  HRESULT __stdcall SetRoot(ISkinRoot* root) override {
    root_ = ComPtr<ISkinRoot>(root);
    return S_OK;
  }
  HRESULT __stdcall GetRoot(ISkinRoot** root) override {
    if (root == nullptr) return E_POINTER;
    *root = root_.Get();
    if (*root == nullptr) return E_FAIL;
    (*root)->AddRef();
    return S_OK;
  }
  HRESULT __stdcall GetMessageBoxService(IMessageBoxService** service) override {
    return QueryInterface(IID_IMessageBoxService, reinterpret_cast<void**>(service));
  }

  UINT __stdcall GetContractVersion() override { return 1; }
  BOOL __stdcall HasRoot() override { return root_ ? TRUE : FALSE; }

  HRESULT __stdcall ChangeSkin(LPCWSTR themePath) override {
    if (!root_) return E_UNEXPECTED;
    ComPtr<ISkinManager> manager;
    HRESULT hr = root_->GetSkinManager(manager.Put());
    return FAILED(hr) ? hr : manager->LoadTheme(themePath);
  }

  INT __stdcall ShowMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, UINT_PTR, UINT_PTR, UINT_PTR) override {
    ComPtr<ISkinRoot> root = root_;  // a handler may replace the root while the box runs
    return RunMessageBox(root.Get(), owner, text, caption, type);
  }

 private:
  ULONG refs_ = 1;
  ComPtr<ISkinRoot> root_;
};

Proxy& TheProxy() {
  static Proxy* proxy = new Proxy;  // never destroyed: callers may outlive static destruction
  return *proxy;
}

}  // namespace

}  // namespace velamen::skinhost

extern "C" velamen::ISiteUIProxy* __stdcall GetSiteUIProxy() {
  velamen::ISiteUIProxy* proxy = &velamen::skinhost::TheProxy();
  proxy->AddRef();
  return proxy;
}

extern "C" velamen::IMiniUICompatible* __stdcall GetMiniUICompatible() {
  velamen::IMiniUICompatible* compatible = nullptr;
  velamen::skinhost::TheProxy().QueryInterface(velamen::IID_IMiniUICompatible, reinterpret_cast<void**>(&compatible));
  return compatible;
}

extern "C" velamen::IChangeSkinManager* __stdcall GetChangeSkinManager() {
  velamen::IChangeSkinManager* manager = nullptr;
  velamen::skinhost::TheProxy().QueryInterface(velamen::IID_IChangeSkinManager, reinterpret_cast<void**>(&manager));
  return manager;
}
