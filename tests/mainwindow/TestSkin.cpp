/*
 * Loads the engine and proxy, enters the theme root, applies the common resource file, then
 * publishes the loader's root. The first failing step returns false and skips the rest.
 */
#include "tests/mainwindow/TestSkin.h"

#include "ui/SkinPaths.h"
#include "ui/UiRoot.h"

namespace velamen::test {

bool LoadTestSkin(skinhost::test::EngineLoader& loader, const std::wstring& imageFolder) {
  if (!loader.Load(imageFolder) || !loader.LoadProxy(imageFolder)) return false;
  if (!::SetCurrentDirectoryW(ThemeRootFor(imageFolder).c_str())) return false;
  if (!loader.ApplySkin(CommonResourceFileFor(imageFolder))) return false;
  PublishProcessUiRoot(loader.root());
  return true;
}

}  // namespace velamen::test
