/*
 * A function page whose content comes entirely from a layout file. The constructor passes the
 * page's id and its display title to the shared page base.
 */
#include "app/CleanPrivacyPage.h"

#include "app/PageLayout.h"
#include "app/SkinPaths.h"

namespace velamen {

CCleanPrivacyPage::CCleanPrivacyPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder)
    : CInternalPageFunctionImpl(uiRoot, L"CleanPrivacy", L"隐私清理", tabIcon), layoutFolder_(std::move(layoutFolder)) {}

int CCleanPrivacyPage::OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void*) {
  // Returns 1 when the layout was built into the content element and 0 when building failed.
  return BuildPageLayout(uiRoot, content, layoutFolder_ + kCleanPrivacyPageLayout) ? 1 : 0;
}

}  // namespace velamen
