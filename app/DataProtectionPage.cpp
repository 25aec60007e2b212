/*
 * A function page whose content comes entirely from a layout file. The constructor passes the
 * page's id and its display title to the shared page base.
 */
#include "app/DataProtectionPage.h"

#include "app/PageLayout.h"
#include "app/SkinPaths.h"

namespace velamen {

CDataProtectionPage::CDataProtectionPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder)
    : CInternalPageFunctionImpl(uiRoot, L"DataProtection", L"数据护盾", tabIcon), layoutFolder_(std::move(layoutFolder)) {}

int CDataProtectionPage::OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void*) {
  // Returns 1 when the layout file was built into the content element and 0 when it was not.
  return BuildPageLayout(uiRoot, content, layoutFolder_ + kDataProtectionPageLayout) ? 1 : 0;
}

}  // namespace velamen
