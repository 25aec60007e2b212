#pragma once
// The UI root: one per process while anyone holds it. It owns the merged
// resources and answers for the skin manager, the resource registry and
// automation as well.

#include "suite/skinhost/ResourceStore.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen::skinhost {

class Root final : public ISkinRoot, public ISkinManager, public IResourceRegistry {
 public:
  // The process's root with a reference for the caller; created on first use.
  static Root* Acquire();

  HRESULT __stdcall QueryInterface(REFIID iid, void** out) override;
  ULONG __stdcall AddRef() override;
  ULONG __stdcall Release() override;

  // ISkinRoot
  HRESULT __stdcall GetSkinManager(ISkinManager** manager) override;
  HRESULT __stdcall GetResourceRegistry(IResourceRegistry** registry) override;
  HBITMAP __stdcall GetImage(LPCWSTR key) override;
  LPCWSTR __stdcall GetString(LPCWSTR key) override;
  LONG __stdcall GetValue(LPCWSTR name, LONG fallback) override;
  HRESULT __stdcall CreateElement(LPCWSTR kind, LONG id, ISkinElement** element) override;
  HRESULT __stdcall GetWindowElement(HWND window, ISkinElement** element) override;
  HRESULT __stdcall CreateObject(REFCLSID clsid, REFIID iid, void** object) override;

  // ISkinManager
  HRESULT __stdcall LoadTheme(LPCWSTR path) override;
  UINT __stdcall GetThemeVersion(LPWSTR buffer, UINT capacity) override;
  UINT __stdcall GetThemeName(LPWSTR buffer, UINT capacity) override;

  // IResourceRegistry
  HRESULT __stdcall Register(IResourceDocument* document) override;
  UINT __stdcall GetCount() override { return registered_; }

 private:
  Root();
  ~Root();

  ULONG refs_ = 1;
  ResourceStore resources_;
  std::wstring themeVersion_;
  std::wstring themeName_;
  UINT registered_ = 0;
};

// Creates an engine object by class (root, layout document, resource document).
HRESULT CreateEngineObject(REFCLSID clsid, REFIID iid, void** object);

}  // namespace velamen::skinhost
