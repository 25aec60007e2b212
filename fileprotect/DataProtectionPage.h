#pragma once
// The "DataProtection" function page (数据护盾).

#include <string>

#include "ui/LayoutPage.h"

namespace velamen {

class CDataProtectionPage final : public CLayoutPage<CDataProtectionPage> {
 public:
  static constexpr wchar_t kName[] = L"DataProtection";
  static constexpr wchar_t kTitle[] = L"数据护盾";
  static constexpr wchar_t kLayoutFile[] = L"\\DataProtectionPage.xml";
  static constexpr bool kRefreshesOnProtectionChange = true;

  // `layoutFolder`: the skin's layout folder, ending in a separator.
  CDataProtectionPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder);
};

}  // namespace velamen
