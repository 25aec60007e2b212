#pragma once
// The "PrivacyCheck" function page (隐私体检).

#include <string>

#include "ui/LayoutPage.h"

namespace velamen {

class CExaminePage final : public CLayoutPage<CExaminePage> {
 public:
  static constexpr wchar_t kName[] = L"PrivacyCheck";
  static constexpr wchar_t kTitle[] = L"隐私体检";
  static constexpr wchar_t kLayoutFile[] = L"\\ExaminePage.xml";
  static constexpr bool kRefreshesOnProtectionChange = false;

  // `layoutFolder`: the skin's layout folder, ending in a separator.
  CExaminePage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder);
};

}  // namespace velamen
