#include "tests/mainwindow/TestSkin.h"

#include "app/SkinPaths.h"
#include "app/UiRoot.h"

namespace velamen::test {
namespace {

// Relative to the theme root, where the build renders the icons. The item
// background is left to the host's own drawing: its image is a strip of
// three frames, which the host would stretch whole over a selected item.
constexpr wchar_t kResources[] = LR"(<resources version="1.0.0.1" name="mainwindow-test">
  <image key="IDI_ICONTITLE" file="images/IDI_ICONTITLE.png" file2x="images/2x/IDI_ICONTITLE.png"/>
  <image key="IDI_ICON_OK" file="images/IDI_ICON_OK.png" file2x="images/2x/IDI_ICON_OK.png"/>
  <image key="IDI_TAB_EXAMINE" file="images/IDI_TAB_EXAMINE.png" file2x="images/2x/IDI_TAB_EXAMINE.png"/>
  <image key="IDI_TAB_CLEANPRIVACY" file="images/IDI_TAB_CLEANPRIVACY.png" file2x="images/2x/IDI_TAB_CLEANPRIVACY.png"/>
  <image key="IDI_TAB_DATA_PROTECT" file="images/IDI_TAB_DATA_PROTECT.png" file2x="images/2x/IDI_TAB_DATA_PROTECT.png"/>
  <image key="IDI_TAB_PRIVACYGUARD" file="images/IDI_TAB_PRIVACYGUARD.png" file2x="images/2x/IDI_TAB_PRIVACYGUARD.png"/>
  <textstyle name="default" font="微软雅黑,宋体,Tahoma" size="13" color="#333333"/>
  <textstyle name="tab_item_text" font="微软雅黑,宋体,Tahoma" size="12" color="#666666" align="center"/>
</resources>)";

}  // namespace

bool LoadTestSkin(skinhost::test::EngineLoader& loader, const std::wstring& imageFolder) {
  if (!loader.Load(imageFolder) || !loader.LoadProxy(imageFolder)) return false;
  if (!::SetCurrentDirectoryW(ThemeRootFor(imageFolder).c_str())) return false;
  ComPtr<IResourceDocument> document;
  ComPtr<IResourceRegistry> registry;
  ISkinRoot* root = loader.root();
  if (FAILED(root->CreateObject(CLSID_ResourceDocument, IID_IResourceDocument, document.PutVoid())) ||
      FAILED(document->LoadText(kResources)) || FAILED(root->GetResourceRegistry(registry.Put())) ||
      FAILED(registry->Register(document.Get()))) {
    return false;
  }
  PublishProcessUiRoot(root);
  return true;
}

}  // namespace velamen::test
