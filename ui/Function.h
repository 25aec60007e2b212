#pragma once
// The interface of a function page of the main window. The virtual
// operations stand in their fixed slot order; the deleting destructor comes
// last. Every call is made on the UI thread.

#include <windows.h>

#include "suite/skinhost/SkinHost.h"

namespace velamen {

struct IFunction {
  // Destroys the whole page object; the pointer is dead afterwards.
  virtual void Destroy() = 0;
  virtual bool IsCreated() = 0;
  virtual int GetId() = 0;
  // "PrivacyCheck", "CleanPrivacy", "DataProtection" or "IntrusionProtection".
  virtual LPCWSTR GetName() = 0;
  virtual LPCWSTR GetTitle() = 0;
  // Owned by the UI root; null when the skin has no such image.
  virtual HBITMAP GetTabIcon() = 0;
  virtual LPCWSTR GetExtraText() = 0;
  // Creates the page's content on the first call; 1 afterwards as well.
  virtual int Create(ISkinRoot* uiRoot, ISkinElement* pageRoot, void* reserved) = 0;
  virtual void Show(bool show) = 0;
  virtual void OnShow() = 0;
  virtual bool IsHidden() = 0;
  virtual LRESULT OnEvent(LPCWSTR eventName, WPARAM param1, LPARAM param2) = 0;
  virtual void CreateRoot(LPCWSTR themeName) = 0;
  virtual void Refresh() = 0;
  virtual void OnClose() = 0;
  // Both answer the element with a reference added for the caller; null before it exists.
  virtual ISkinElement* GetRootElement() = 0;
  virtual ISkinElement* GetContentElement() = 0;
  virtual void CreateContent(ISkinRoot* uiRoot, ISkinElement* pageRoot, void* reserved) = 0;
  // Builds the page's own layout into `content`; non-zero on success.
  virtual int OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void* reserved) = 0;
  virtual ~IFunction() = default;
};

}  // namespace velamen
