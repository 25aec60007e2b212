#pragma once
// The "DataProtection" function page (数据护盾): one row per protection
// against data theft (web anti-tracking from Windows 6 on, account
// protection, file protection), each with its switch, count and settings
// link, under a title that says whether all, some or none are on, and an
// open-all button that only ever switches protections on. States are read
// anew on every refresh; the page refreshes when the main window hears of a
// protection change.
//
// Threads: UI thread only, like every page.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fileprotect/DataProtectItem.h"
#include "fileprotect/DataProtectionStates.h"
#include "ui/LayoutPage.h"
#include "ui/SiteEventSink.h"
#include "ui/SiteUIBase.h"

namespace velamen {

// Elements of the page's layout.
inline constexpr LONG kDataProtectTitleTextId = 1175;
inline constexpr LONG kDataProtectTitleIconId = 1176;
inline constexpr UINT kDataProtectOpenAllCommand = 1177;
inline constexpr LONG kDataProtectListId = 1178;

// Opens a settings window over `owner`.
using OpenSettingsAction = std::function<void(HWND owner)>;

// What the page touches outside its own elements.
struct DataProtectionPageEnvironment {
  DataProtectionStates* states = nullptr;  // not owned; outlives the page
  // The skinned message box over `owner`; its answer.
  std::function<int(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)> ask;
  // Queues a usage report with its value and, when given, its detail.
  std::function<void(const std::wstring& value, const std::wstring* detail)> report;
  // Web anti-tracking's settings link.
  OpenSettingsAction openAntiTrackSettings;
  // File protection's settings link: refresh the rule cache with force and
  // open the file privacy settings.
  OpenSettingsAction openFilePrivacySettings;
};

// The process's states, message box and usage reporter; the anti-tracking
// window on the program's stores, drawn from `layoutFolder`; the file
// privacy settings dialog over the process's plug-in.
DataProtectionPageEnvironment ProgramDataProtectionPageEnvironment(ISkinRoot* uiRoot, const std::wstring& layoutFolder);

// CSiteUIBase comes last so that its connections go while the sink they
// point at is still whole.
class CDataProtectionPage final : public CLayoutPage<CDataProtectionPage>,
                                  private SiteEventSink,
                                  private IDataProtectItemCallback,
                                  public CSiteUIBase {
 public:
  static constexpr wchar_t kName[] = L"DataProtection";
  static constexpr wchar_t kTitle[] = L"数据护盾";
  static constexpr wchar_t kLayoutFile[] = L"\\DataProtectionPage.xml";
  static constexpr bool kRefreshesOnProtectionChange = true;

  // `layoutFolder`: the skin's layout folder, ending in a separator.
  CDataProtectionPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder,
                      DataProtectionPageEnvironment environment);

  int OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void* reserved) override;
  void OnShow() override;
  void Refresh() override;
  void OnClose() override { DisconnectAll(); }

  // Layout events: a row's switch or settings link, and open-all.
  LONG __stdcall OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) override;

  const std::vector<std::unique_ptr<CDataProtectItem>>& items() const { return items_; }

 private:
  int ShowMessage(const wchar_t* text, UINT type) override;
  void OnItemSwitched(DataProtectKind kind) override;
  void OpenAntiTrackSettings() override;
  void OpenFilePrivacySettings() override;

  void OpenAll();
  void RefreshTitle();
  void ReportStatistics();
  HWND OwnerWindow();

  ComPtr<ISkinRoot> uiRoot_;
  DataProtectionPageEnvironment environment_;
  ComPtr<ISkinElement> titleText_;
  ComPtr<ISkinElement> titleIcon_;
  std::vector<std::unique_ptr<CDataProtectItem>> items_;
};

}  // namespace velamen
