#pragma once
// What every skinned window holds of the UI host: the layout document it was
// built from, the root element of its tree and its event connections.

#include <windows.h>

#include <string>
#include <vector>

#include "common/ComPtr.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen {

class CSiteUIBase {
 public:
  CSiteUIBase() = default;
  CSiteUIBase(const CSiteUIBase&) = delete;
  CSiteUIBase& operator=(const CSiteUIBase&) = delete;
  // Connections are dropped before the elements they point at are released.
  virtual ~CSiteUIBase() { ReleaseSiteUI(); }

  // Builds the layout file at `path` into the host window (the engine
  // subclasses it and sizes it to the layout). False when there is no UI
  // root, or the file cannot be loaded or built; nothing is kept then.
  bool BuildFromFile(HWND host, const std::wstring& path);
  // A layout of the layout folder ("\MainDlg.xml").
  bool BuildFromLayoutFolder(HWND host, const wchar_t* fileName);

  // The window's root element; null before a successful build.
  ISkinElement* SiteRoot() const { return root_.Get(); }
  ILayoutDocument* SiteDocument() const { return document_.Get(); }
  // A descendant of the root by control id (deep); null when absent.
  ComPtr<ISkinElement> FindElement(LONG id) const;
  // A control interface (IID_ITabStrip, IID_IScrollList...) of the element
  // with the id; null when absent or of another kind.
  template <typename T>
  ComPtr<T> FindControl(LONG id, REFIID iid) const {
    ComPtr<T> control;
    if (ComPtr<ISkinElement> element = FindElement(id)) element->QueryInterface(iid, control.PutVoid());
    return control;
  }

  // Connects the sink to the element (kept until ReleaseSiteUI or
  // DisconnectAll). False when the element is null or refuses.
  bool Listen(ISkinElement* element, ISiteEvents* sink);
  bool ListenTo(LONG id, ISiteEvents* sink) { return Listen(FindElement(id).Get(), sink); }
  void DisconnectAll() { connections_.clear(); }

  // Drops the connections, then the tree and its document.
  void ReleaseSiteUI();

  // Shows or hides an element by id; false when absent.
  bool ShowElement(LONG id, bool shown) const;
  bool SetElementText(LONG id, const std::wstring& text) const;

 private:
  ComPtr<ILayoutDocument> document_;
  ComPtr<ISkinElement> root_;
  std::vector<SkinEventConnection> connections_;
};

}  // namespace velamen
