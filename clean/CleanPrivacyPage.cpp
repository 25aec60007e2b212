#include "clean/CleanPrivacyPage.h"

namespace velamen {

CCleanPrivacyPage::CCleanPrivacyPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder)
    : CLayoutPage(uiRoot, tabIcon, std::move(layoutFolder)) {}

}  // namespace velamen
