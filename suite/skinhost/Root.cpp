/*
 * Implements the skin root, which serves as skin manager and resource registry over its own
 * ResourceStore, along with the factory for engine objects. Acquire returns the root recorded in
 * g_root, or makes a new one. The constructor installs the root and its store as current, and the
 * destructor undoes that. LoadTheme merges a theme file into the store and then refreshes the host
 * windows.
 */
#include "suite/skinhost/Root.h"

#include "common/ComPtr.h"
#include "suite/skinhost/Automation.h"
#include "suite/skinhost/Documents.h"
#include "suite/skinhost/Element.h"
#include "suite/skinhost/Engine.h"
#include "suite/skinhost/HostWindow.h"

namespace velamen::skinhost {

namespace {
Root* g_root = nullptr;                   // the live root, not owned (UI thread)
ResourceStore* g_resources = nullptr;     // its resources
}  // namespace

ResourceStore* CurrentResources() { return g_resources; }
void SetCurrentResources(ResourceStore* resources) { g_resources = resources; }

Root* Root::Acquire() {
  if (g_root != nullptr) {
    g_root->AddRef();
    return g_root;
  }
  // A new root is returned without an extra AddRef.
  return new Root();
}

Root::Root() {
  g_root = this;
  SetCurrentResources(&resources_);
}

Root::~Root() {
  // Each global is cleared only while it still points here, so one installed since is left alone.
  if (g_root == this) g_root = nullptr;
  if (CurrentResources() == &resources_) SetCurrentResources(nullptr);
}

HRESULT __stdcall Root::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IUnknown || iid == IID_ISkinRoot) {
    *out = static_cast<ISkinRoot*>(this);
  } else if (iid == IID_ISkinManager) {
    *out = static_cast<ISkinManager*>(this);
  } else if (iid == IID_IResourceRegistry) {
    *out = static_cast<IResourceRegistry*>(this);
  } else if (iid == IID_ISkinAutomation) {
    *out = TheAutomation();
    // Automation is a separate object, returned as is; this root takes no reference for it.
    return S_OK;
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG __stdcall Root::AddRef() { return ++refs_; }

ULONG __stdcall Root::Release() {
  // The count is kept in a local, so nothing of the deleted object is read for the return.
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT __stdcall Root::GetSkinManager(ISkinManager** manager) {
  if (manager == nullptr) return E_POINTER;
  *manager = this;
  AddRef();
  return S_OK;
}

HRESULT __stdcall Root::GetResourceRegistry(IResourceRegistry** registry) {
  if (registry == nullptr) return E_POINTER;
  *registry = this;
  AddRef();
  return S_OK;
}

HBITMAP __stdcall Root::GetImage(LPCWSTR key) {
  // The bitmap stays owned by the store, and a null or unknown key gives null.
  const SkinImage* image = key ? resources_.Image(key) : nullptr;
  return image ? image->bitmap : nullptr;
}

LPCWSTR __stdcall Root::GetString(LPCWSTR key) {
  // The pointer refers to the store's own string.
  const std::wstring* value = key ? resources_.String(key) : nullptr;
  return value ? value->c_str() : nullptr;
}

LONG __stdcall Root::GetValue(LPCWSTR name, LONG fallback) { return name ? resources_.Value(name, fallback) : fallback; }

HRESULT __stdcall Root::CreateElement(LPCWSTR kindName, LONG id, ISkinElement** element) {
  if (element == nullptr) return E_POINTER;
  *element = nullptr;
  Kind kind;
  if (kindName == nullptr || !KindFromName(kindName, &kind)) return E_INVALIDARG;
  *element = Element::Create(kind, id);
  return S_OK;
}

HRESULT __stdcall Root::GetWindowElement(HWND window, ISkinElement** element) {
  if (element == nullptr) return E_POINTER;
  *element = nullptr;
  HostWindow* host = HostWindow::FromWindow(window);
  // Returns E_FAIL for a window without a HostWindow; otherwise the caller gets its own reference
  // to the top element.
  if (host == nullptr) return E_FAIL;
  *element = host->top();
  (*element)->AddRef();
  return S_OK;
}

HRESULT __stdcall Root::CreateObject(REFCLSID clsid, REFIID iid, void** object) {
  return CreateEngineObject(clsid, iid, object);
}

HRESULT __stdcall Root::LoadTheme(LPCWSTR path) {
  if (path == nullptr) return E_POINTER;
  std::wstring error;
  // The merge error text is dropped, and entries merged before a failure stay in the store. The
  // version and name are copied, and the windows refreshed, only on success.
  if (!resources_.MergeFile(NormalizePath(path), &error)) return E_FAIL;
  themeVersion_ = resources_.version();
  themeName_ = resources_.name();
  HostWindow::RefreshAll();
  return S_OK;
}

UINT __stdcall Root::GetThemeVersion(LPWSTR buffer, UINT capacity) { return CopyOut(themeVersion_, buffer, capacity); }
UINT __stdcall Root::GetThemeName(LPWSTR buffer, UINT capacity) { return CopyOut(themeName_, buffer, capacity); }

HRESULT __stdcall Root::Register(IResourceDocument* document) {
  if (document == nullptr) return E_POINTER;
  const HRESULT hr = document->Apply();
  if (SUCCEEDED(hr)) ++registered_;
  return hr;
}

HRESULT CreateEngineObject(REFCLSID clsid, REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  ComPtr<IUnknown> created;
  if (clsid == CLSID_SkinRoot) {
    created = ComPtr<IUnknown>::Attach(static_cast<ISkinRoot*>(Root::Acquire()));
  } else if (clsid == CLSID_LayoutDocument) {
    created = ComPtr<IUnknown>::Attach(static_cast<ILayoutDocument*>(new LayoutDocument()));
  } else if (clsid == CLSID_ResourceDocument) {
    created = ComPtr<IUnknown>::Attach(static_cast<IResourceDocument*>(new ResourceDocument()));
  } else {
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  // created holds the reference the object came with, and QueryInterface adds the caller's own.
  // For an unsupported iid, releasing created undoes the creation or acquisition.
  return created->QueryInterface(iid, object);
}

}  // namespace velamen::skinhost
