/*
 * Loads a layout file through the UI root and builds it into a content element; false on a null
 * argument or any failed step.
 */
#include "ui/PageLayout.h"

#include "common/ComPtr.h"

namespace velamen {

bool BuildPageLayout(ISkinRoot* uiRoot, ISkinElement* content, const std::wstring& path) {
  if (uiRoot == nullptr || content == nullptr) return false;
  ComPtr<ILayoutDocument> layout;
  return SUCCEEDED(uiRoot->CreateObject(CLSID_LayoutDocument, IID_ILayoutDocument, layout.PutVoid())) &&
         SUCCEEDED(layout->LoadFile(path.c_str())) && SUCCEEDED(layout->BuildInto(content));
}

}  // namespace velamen
