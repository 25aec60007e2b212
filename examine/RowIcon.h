#pragma once
// The image a scan row (and the detail dialog's header) shows for an item:
// the skin's image named by the item's icon key; when the skin has none and
// the item names the program its traces belong to (its soft id), that
// program's PNG from the suite's icon cache, else from the theme's soft-icon
// folder.

#include <functional>
#include <map>
#include <string>

#include "common/ComPtr.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen {

class IExamineItem;

// The PNG for a soft id below the suite folder: the icon cache's when
// `exists` finds it, else the theme's (not checked). Empty for an empty soft
// id or one that is not a plain file name.
std::wstring SoftIconPath(const std::wstring& suiteFolder, const std::wstring& softId,
                          const std::function<bool(const std::wstring&)>& exists);

// Text for an XML attribute value: the five special characters as entities.
std::wstring XmlAttributeText(const std::wstring& text);

// Resolves items' icons to image keys of the UI root, registering a soft
// icon's PNG with the root the first time it is needed. UI thread only.
class CRowIconResolver {
 public:
  CRowIconResolver(ISkinRoot* uiRoot, std::wstring suiteFolder)
      : uiRoot_(uiRoot), suiteFolder_(std::move(suiteFolder)) {}

  // An image key the UI host can draw, or empty when there is none.
  std::wstring KeyFor(const IExamineItem& item);

 private:
  // The key under which the file's image is registered (the path itself),
  // or empty when the file cannot be read as an image. Tried once per path.
  std::wstring RegisterFile(const std::wstring& path);

  ComPtr<ISkinRoot> uiRoot_;
  std::wstring suiteFolder_;
  std::map<std::wstring, std::wstring> fileKeys_;
};

}  // namespace velamen
