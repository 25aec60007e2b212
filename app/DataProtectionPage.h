#pragma once
// The "DataProtection" function page (数据护盾).

#include <string>

#include "app/InternalPageFunctionImpl.h"

namespace velamen {

class CDataProtectionPage final : public CInternalPageFunctionImpl<CDataProtectionPage> {
 public:
  // `layoutFolder`: the skin's layout folder, ending in a separator.
  CDataProtectionPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder);

  int OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void* reserved) override;

 private:
  std::wstring layoutFolder_;
};

}  // namespace velamen
