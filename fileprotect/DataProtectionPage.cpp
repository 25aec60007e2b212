#include "fileprotect/DataProtectionPage.h"

namespace velamen {

CDataProtectionPage::CDataProtectionPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder)
    : CLayoutPage(uiRoot, tabIcon, std::move(layoutFolder)) {}

}  // namespace velamen
