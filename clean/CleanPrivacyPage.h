#pragma once
// The "CleanPrivacy" function page (隐私清理).

#include <string>

#include "ui/LayoutPage.h"

namespace velamen {

class CCleanPrivacyPage final : public CLayoutPage<CCleanPrivacyPage> {
 public:
  static constexpr wchar_t kName[] = L"CleanPrivacy";
  static constexpr wchar_t kTitle[] = L"隐私清理";
  static constexpr wchar_t kLayoutFile[] = L"\\CleanPrivacyPage.xml";
  static constexpr bool kRefreshesOnProtectionChange = true;

  // `layoutFolder`: the skin's layout folder, ending in a separator.
  CCleanPrivacyPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder);
};

}  // namespace velamen
