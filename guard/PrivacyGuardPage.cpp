#include "guard/PrivacyGuardPage.h"

namespace velamen {

CPrivacyGuardPage::CPrivacyGuardPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder)
    : CLayoutPage(uiRoot, tabIcon, std::move(layoutFolder)) {}

}  // namespace velamen
