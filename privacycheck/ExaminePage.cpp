#include "privacycheck/ExaminePage.h"

namespace velamen {

CExaminePage::CExaminePage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder)
    : CLayoutPage(uiRoot, tabIcon, std::move(layoutFolder)) {
  SetId(0);
}

}  // namespace velamen
