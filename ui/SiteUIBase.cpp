/*
 * Holds one window's share of the UI host. BuildFromFile first releases whatever was built before.
 * It then loads a layout document through the process UI root and builds it into the host window,
 * keeping the document and root element only when every step succeeds. The element helpers all
 * search from that root by id. Listen stores each event connection, so ReleaseSiteUI can drop them
 * before the tree they point into.
 */
#include "ui/SiteUIBase.h"

#include "ui/SkinPaths.h"
#include "ui/UiRoot.h"

namespace velamen {

bool CSiteUIBase::BuildFromFile(HWND host, const std::wstring& path) {
  ReleaseSiteUI();
  const ComPtr<ISkinRoot> uiRoot = ProcessUiRoot();
  if (!uiRoot || host == nullptr) return false;
  ComPtr<ILayoutDocument> document;
  if (FAILED(uiRoot->CreateObject(CLSID_LayoutDocument, IID_ILayoutDocument, document.PutVoid())) || !document) {
    return false;
  }
  ComPtr<ISkinElement> root;
  if (FAILED(document->LoadFile(path.c_str())) || FAILED(document->BuildWindow(host, root.Put())) || !root) {
    return false;
  }
  // Stored only here, so a failed build leaves both empty after the release at the start.
  document_ = std::move(document);
  root_ = std::move(root);
  return true;
}

bool CSiteUIBase::BuildFromLayoutFolder(HWND host, const wchar_t* fileName) {
  return BuildFromFile(host, LayoutFilePath(fileName));
}

ComPtr<ISkinElement> CSiteUIBase::FindElement(LONG id) const {
  ComPtr<ISkinElement> found;
  if (root_) root_->FindById(id, found.Put());
  return found;
}

bool CSiteUIBase::Listen(ISkinElement* element, ISiteEvents* sink) {
  SkinEventConnection connection;
  if (!connection.Connect(element, sink)) return false;
  connections_.push_back(std::move(connection));
  return true;
}

void CSiteUIBase::ReleaseSiteUI() {
  connections_.clear();
  root_.Reset();
  document_.Reset();
}

bool CSiteUIBase::ShowElement(LONG id, bool shown) const {
  const ComPtr<ISkinElement> element = FindElement(id);
  if (!element) return false;
  element->ModifyStyle(shown ? kSkinStyleVisible : 0, shown ? 0 : kSkinStyleVisible);
  return true;
}

bool CSiteUIBase::SetElementText(LONG id, const std::wstring& text) const {
  const ComPtr<ISkinElement> element = FindElement(id);
  if (!element) return false;
  element->SetText(text.c_str());
  return true;
}

}  // namespace velamen
