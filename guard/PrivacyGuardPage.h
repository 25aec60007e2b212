#pragma once
// The "IntrusionProtection" function page (入侵防护): one row per protection
// the machine supports, each with its switch, under a header whose title
// follows network protection alone. Switching LAN protection on asks the
// user first. States are read anew on every display; the page refreshes on
// its refresh command and when the main window hears of a protection change.
//
// Threads: UI thread only, like every page.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guard/GuardStateItem.h"
#include "guard/ProtectionStateService.h"
#include "ui/LayoutPage.h"
#include "ui/SiteEventSink.h"
#include "ui/SiteUIBase.h"

namespace velamen {

// The page's refresh command (WM_COMMAND from its layout, notification 0).
inline constexpr UINT kGuardRefreshCommand = 1168;
// Header elements the page sets, and the list it fills with its rows.
inline constexpr LONG kGuardTitleTextId = 1160;
inline constexpr LONG kGuardTitleIconId = 1161;
inline constexpr LONG kGuardRowListId = 1170;

// What the page touches outside its own elements.
struct GuardPageEnvironment {
  ProtectionStateService* service = nullptr;  // not owned; outlives the page
  // The skinned message box over `owner`; its answer (1 for the first
  // button, -1 when no box could be shown).
  std::function<int(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)> ask;
  // Queues a usage report with the value.
  std::function<void(const std::wstring& value)> report;
};

// The process's protection state service, the program's message box and its
// usage reporter.
GuardPageEnvironment ProgramGuardPageEnvironment();

// CSiteUIBase comes last so that its connections go while the sink they
// point at is still whole.
class CPrivacyGuardPage final : public CLayoutPage<CPrivacyGuardPage>,
                                private SiteEventSink,
                                private IGuardStateItemCallback,
                                public CSiteUIBase {
 public:
  static constexpr wchar_t kName[] = L"IntrusionProtection";
  static constexpr wchar_t kTitle[] = L"入侵防护";
  static constexpr wchar_t kLayoutFile[] = L"\\IntrusionProtectionPage.xml";
  static constexpr bool kRefreshesOnProtectionChange = true;

  // `layoutFolder`: the skin's layout folder, ending in a separator.
  CPrivacyGuardPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder);
  CPrivacyGuardPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder, GuardPageEnvironment environment);

  int OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void* reserved) override;
  void OnShow() override;
  // Creates the firewall-state object if it is still missing, then shows the
  // title and every switch as the protections stand now.
  void Refresh() override;
  void OnClose() override { DisconnectAll(); }

  // Layout events: a row's switch (kGuardSwitchCommand) and the refresh
  // command. Public so that the page's owner may forward commands.
  LONG __stdcall OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) override;

  const std::vector<std::unique_ptr<CGuardStateItem>>& items() const { return items_; }

 private:
  bool BeforeSwitch(int kind, bool on) override;
  void AfterSwitch(int kind, bool on) override;

  // `width`: the list's, in units.
  void AddRow(IScrollList* list, LONG width, CGuardStateItem& item);
  void RefreshTitle();
  HWND OwnerWindow();

  GuardPageEnvironment environment_;
  ComPtr<ISkinElement> titleText_;
  ComPtr<ISkinElement> titleIcon_;
  std::vector<std::unique_ptr<CGuardStateItem>> items_;
};

}  // namespace velamen
