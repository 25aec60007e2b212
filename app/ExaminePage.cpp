/*
 * Builds the privacy-check page. The constructor gives the base its internal name, title and tab
 * icon, and OnCreatePage builds the page from its layout file in the skin folder.
 */
#include "app/ExaminePage.h"

#include "app/PageLayout.h"
#include "app/SkinPaths.h"

namespace velamen {

CExaminePage::CExaminePage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder)
    : CInternalPageFunctionImpl(uiRoot, L"PrivacyCheck", L"隐私体检", tabIcon), layoutFolder_(std::move(layoutFolder)) {
  SetId(0);
}

int CExaminePage::OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void*) {
  return BuildPageLayout(uiRoot, content, layoutFolder_ + kExaminePageLayout) ? 1 : 0;
}

}  // namespace velamen
