// The one place that names the program's four pages, in tab order.

#include <utility>

#include "app/FunctionManager.h"
#include "clean/CleanPrivacyPage.h"
#include "fileprotect/DataProtectionPage.h"
#include "guard/PrivacyGuardPage.h"
#include "privacycheck/ExaminePage.h"

namespace velamen {
namespace {

// Builds one tab entry. The icon comes from the UI root under the given key, and the extra
// arguments go to the page's constructor unchanged. The new page is paired with its type's
// kRefreshesOnProtectionChange flag.
template <typename Page, typename... Extra>
FunctionPage MakePage(ISkinRoot* uiRoot, const wchar_t* tabIconKey, const std::wstring& layoutFolder,
                      Extra&&... extra) {
  // Without a UI root the page gets a null icon instead of a call through a null pointer.
  HBITMAP icon = uiRoot != nullptr ? uiRoot->GetImage(tabIconKey) : nullptr;
  return {new Page(uiRoot, icon, layoutFolder, std::forward<Extra>(extra)...), Page::kRefreshesOnProtectionChange};
}

}  // namespace

// The vector's order is the tab order. Only the data protection page takes an extra environment,
// built from the same root and layout folder.
std::vector<FunctionPage> MakeStandardPages(ISkinRoot* uiRoot, const std::wstring& layoutFolder) {
  return {
      MakePage<CExaminePage>(uiRoot, L"IDI_TAB_EXAMINE", layoutFolder),
      MakePage<CCleanPrivacyPage>(uiRoot, L"IDI_TAB_CLEANPRIVACY", layoutFolder),
      MakePage<CDataProtectionPage>(uiRoot, L"IDI_TAB_DATA_PROTECT", layoutFolder,
                                    ProgramDataProtectionPageEnvironment(uiRoot, layoutFolder)),
      MakePage<CPrivacyGuardPage>(uiRoot, L"IDI_TAB_PRIVACYGUARD", layoutFolder),
  };
}

}  // namespace velamen
