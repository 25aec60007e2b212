#pragma once
// The web anti-tracking window: three pages chosen by navigation items.
// Protection state: one row per browser with its switch. Protection log:
// the trackers blocked per day and their total. Trusted sites: the list
// with check boxes, select-all, remove and add (CAddTrustUrlDlg). Every
// page is read afresh from the stores whenever it is selected; the dialog
// keeps nothing but its rows.
//
// UI thread only; lives for one modal run.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "antitrack/AddTrustUrlDlg.h"
#include "antitrack/AntiTrackConfig.h"
#include "antitrack/AntiTrackLogRead.h"
#include "antitrack/BrowserRows.h"
#include "common/ComPtr.h"
#include "suite/skinhost/SkinHost.h"
#include "ui/DialogCaption.h"
#include "ui/SiteEventSink.h"
#include "ui/SiteUIBase.h"
#include "ui/SkinModalDialog.h"

namespace velamen {

inline constexpr wchar_t kAntiTrackSettingLayout[] = L"\\AntiTrackSettingDlg.xml";
inline constexpr wchar_t kAntiTrackSettingTitle[] = L"网页防跟踪设置";

// Elements of the window and of its rows.
inline constexpr LONG kAntiTrackOwnCaptionId = 1310;
inline constexpr LONG kAntiTrackTabsId = 1311;
inline constexpr LONG kAntiTrackStatePanelId = 1312;
inline constexpr LONG kAntiTrackLogPanelId = 1313;
inline constexpr LONG kAntiTrackTrustPanelId = 1314;
inline constexpr LONG kBrowserListId = 1320;
inline constexpr LONG kBrowserIconId = 1321;
inline constexpr LONG kBrowserNameId = 1322;
inline constexpr LONG kBrowserStatusId = 1323;
inline constexpr LONG kBrowserSwitchId = 1324;
inline constexpr LONG kLogTotalId = 1330;
inline constexpr LONG kLogListId = 1331;
inline constexpr LONG kLogHeaderId = 1334;
inline constexpr LONG kLogTrackerId = 1337;
inline constexpr LONG kLogCountId = 1338;
inline constexpr LONG kTrustRowCheckId = 1368;
inline constexpr LONG kTrustRowTextId = 1369;
inline constexpr LONG kTrustListId = 1370;
inline constexpr LONG kTrustSelectAllId = 1371;
inline constexpr LONG kTrustRemoveId = 1373;
inline constexpr LONG kTrustAddId = 1374;

// Navigation indexes.
inline constexpr int kProtectStateTab = 0;
inline constexpr int kProtectLogTab = 1;
inline constexpr int kTrustedSitesTab = 2;

inline constexpr wchar_t kOldExplorerText[] = L"当前IE版本太低，不能开启保护！请升级IE到8.0或者更高版本。";
inline constexpr wchar_t kNothingTickedText[] = L"请选择要删除的项目！";

// What the window reads and changes outside itself.
struct AntiTrackDialogEnvironment {
  const AntiTrackConfig* config = nullptr;  // not owned; outlives the dialog
  std::function<void(BrowserStateMap*)> collectBrowserStates;
  std::function<bool(BrowserBit)> installExtension;
  // The log as AntiTrackLogRead::LoadLog gives it (null: nothing to show),
  // valid until the next call.
  std::function<const AntiTrackLogRead::DayTable*()> loadLog;
  // The current local day's name ("YYYYMMDD").
  std::function<std::wstring()> today;
  AskFunction ask;
};

// The process's stores, browser manager and log reader, and the program's
// message box.
AntiTrackDialogEnvironment ProgramAntiTrackDialogEnvironment();

class CAntiTrackSettingDlg final : public SkinModalDialog, public CSiteUIBase, private SiteEventSink {
 public:
  // `layoutFolder`: the skin's layout folder, ending in a separator.
  CAntiTrackSettingDlg(ISkinRoot* uiRoot, std::wstring layoutFolder, AntiTrackDialogEnvironment environment);
  ~CAntiTrackSettingDlg() override;

  // IDCANCEL when closed, 0 when the window could not be built.
  INT_PTR DoModal(HWND owner) { return RunModal(owner, kAntiTrackSettingTitle); }

  // Marks the navigation item, shows its page alone and fills it.
  void SelectTab(int index);

  LONG __stdcall OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) override;

 protected:
  bool OnStart() override;
  void OnCancel() override { Close(); }

 private:
  struct BrowserRowView {
    BrowserRow row;
    ComPtr<ISkinElement> status;
    ComPtr<ISkinElement> switchButton;
  };
  struct TrustRowView {
    std::string site;  // as stored
    ComPtr<ISkinElement> element;
    ComPtr<ISkinElement> check;
  };

  // A row of `height` units from `layout` at the end of the list; null when
  // either is missing.
  ComPtr<ISkinElement> AddRow(IScrollList* list, ILayoutDocument* layout, LONG height);
  ComPtr<ILayoutDocument> LoadRowLayout(const wchar_t* file);

  void FillBrowsers();
  void ShowBrowserRow(const BrowserRowView& view);
  void OnBrowserSwitch(const ISkinElement* source);

  void FillLog();

  void FillTrustedSites();
  void AppendTrustedRow(const std::string& site);
  // Adds a site the add dialog accepted: to the store and as an unticked row.
  void AddTrustedSite(const std::string& site);
  void OnSelectAll();
  void RefreshSelectAll();
  void UpdateRemoveButton();
  size_t TickedCount() const;
  void Remove();
  void OpenAddDialog();

  int Warn(const wchar_t* text);
  void Close();

  ComPtr<ISkinRoot> uiRoot_;
  std::wstring layoutFolder_;
  AntiTrackDialogEnvironment environment_;
  CSiteUICaption caption_;
  ComPtr<ITabStrip> tabs_;
  ComPtr<IScrollList> browserList_;
  ComPtr<IScrollList> logList_;
  ComPtr<IScrollList> trustList_;
  ComPtr<ILayoutDocument> browserRowLayout_;
  ComPtr<ILayoutDocument> logHeaderLayout_;
  ComPtr<ILayoutDocument> logRowLayout_;
  ComPtr<ILayoutDocument> trustRowLayout_;
  std::vector<BrowserRowView> browsers_;
  std::vector<TrustRowView> trusted_;
  std::uint64_t total_ = 0;
};

}  // namespace velamen
