#pragma once
// What every function page shares: its names, tab icon, root and content
// elements, and the lazy creation of its content.

#include <string>

#include "ui/Function.h"
#include "common/ComPtr.h"

namespace velamen {

inline constexpr int kUnsetFunctionId = -2;

class CFunctionBase : public IFunction {
 public:
  // `uiRoot` is where the root element is created; not owned, outlives the page.
  CFunctionBase(ISkinRoot* uiRoot, std::wstring name, std::wstring title, HBITMAP tabIcon);
  CFunctionBase(const CFunctionBase&) = delete;
  CFunctionBase& operator=(const CFunctionBase&) = delete;

  bool IsCreated() override { return created_; }
  int GetId() override { return id_; }
  LPCWSTR GetName() override { return name_.c_str(); }
  LPCWSTR GetTitle() override { return title_.c_str(); }
  HBITMAP GetTabIcon() override { return tabIcon_; }
  LPCWSTR GetExtraText() override { return extraText_.c_str(); }
  void Show(bool show) override;
  void OnShow() override {}
  bool IsHidden() override;
  LRESULT OnEvent(LPCWSTR, WPARAM, LPARAM) override { return 0; }
  void CreateRoot(LPCWSTR themeName) override;
  void Refresh() override {}
  void OnClose() override {}
  ISkinElement* GetRootElement() override;
  ISkinElement* GetContentElement() override;
  void CreateContent(ISkinRoot* uiRoot, ISkinElement* pageRoot, void* reserved) override;
  int OnCreatePage(ISkinRoot*, ISkinElement*, void*) override { return 1; }

 protected:
  void SetId(int id) { id_ = id; }
  ISkinRoot* uiRoot() const { return uiRoot_; }

 private:
  ISkinRoot* uiRoot_;  // not owned
  std::wstring name_;
  std::wstring title_;
  std::wstring extraText_;
  HBITMAP tabIcon_;  // owned by the UI root
  int id_ = kUnsetFunctionId;
  ComPtr<ISkinElement> content_;
  ComPtr<ISkinElement> root_;
  bool created_ = false;
};

}  // namespace velamen
