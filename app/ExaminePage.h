#pragma once
// The "PrivacyCheck" function page (隐私体检).

#include <string>

#include "app/InternalPageFunctionImpl.h"

namespace velamen {

class CExaminePage final : public CInternalPageFunctionImpl<CExaminePage> {
 public:
  // `layoutFolder`: the skin's layout folder, ending in a separator.
  CExaminePage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder);

  int OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void* reserved) override;

 private:
  std::wstring layoutFolder_;
};

}  // namespace velamen
