#pragma once
// The "IntrusionProtection" function page (入侵防护).

#include <string>

#include "ui/LayoutPage.h"

namespace velamen {

class CPrivacyGuardPage final : public CLayoutPage<CPrivacyGuardPage> {
 public:
  static constexpr wchar_t kName[] = L"IntrusionProtection";
  static constexpr wchar_t kTitle[] = L"入侵防护";
  static constexpr wchar_t kLayoutFile[] = L"\\IntrusionProtectionPage.xml";
  static constexpr bool kRefreshesOnProtectionChange = true;

  // `layoutFolder`: the skin's layout folder, ending in a separator.
  CPrivacyGuardPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder);
};

}  // namespace velamen
