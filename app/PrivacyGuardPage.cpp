#include "app/PrivacyGuardPage.h"

#include "app/PageLayout.h"
#include "app/SkinPaths.h"

namespace velamen {

CPrivacyGuardPage::CPrivacyGuardPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder)
    : CInternalPageFunctionImpl(uiRoot, L"IntrusionProtection", L"入侵防护", tabIcon), layoutFolder_(std::move(layoutFolder)) {}

int CPrivacyGuardPage::OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void*) {
  return BuildPageLayout(uiRoot, content, layoutFolder_ + kIntrusionProtectionPageLayout) ? 1 : 0;
}

}  // namespace velamen
