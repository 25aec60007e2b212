#pragma once
// The "IntrusionProtection" function page (入侵防护).

#include <string>

#include "app/InternalPageFunctionImpl.h"

namespace velamen {

class CPrivacyGuardPage final : public CInternalPageFunctionImpl<CPrivacyGuardPage> {
 public:
  // `layoutFolder`: the skin's layout folder, ending in a separator.
  CPrivacyGuardPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder);

  int OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void* reserved) override;

 private:
  std::wstring layoutFolder_;
};

}  // namespace velamen
