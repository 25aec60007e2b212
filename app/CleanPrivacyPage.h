#pragma once
// The "CleanPrivacy" function page (隐私清理).

#include <string>

#include "app/InternalPageFunctionImpl.h"

namespace velamen {

class CCleanPrivacyPage final : public CInternalPageFunctionImpl<CCleanPrivacyPage> {
 public:
  // `layoutFolder`: the skin's layout folder, ending in a separator.
  CCleanPrivacyPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder);

  int OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void* reserved) override;

 private:
  std::wstring layoutFolder_;
};

}  // namespace velamen
