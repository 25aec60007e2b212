#pragma once
// The "CleanPrivacy" function page (隐私清理): scans the file, browser and
// cleaning-engine traces item by item, lists each item as its scan ends
// (grouped by severity), and deletes the checked ones on request.
//
// States: start view -> scanning -> result list -> fixing -> fix finished
// -> (back) start view; stop ends a scan or fix early, and the result shows
// what was done by then. One manager run at a time: the buttons that start
// runs are hidden while one is going.
//
// Threads: UI thread only. The manager's worker reports through the page's
// notify window; the page touches items only in those handlers and between
// runs.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "clean/CleanPrivacyMgr.h"
#include "common/MsgNotifyWindow.h"
#include "examine/ExamineReportHandler.h"
#include "examine/LoadingSpinner.h"
#include "examine/ProgressControl.h"
#include "examine/ScanDetailDlg.h"
#include "examine/ScanList.h"
#include "examine/ScanListItemCallback.h"
#include "ui/LayoutPage.h"
#include "ui/SiteEventSink.h"
#include "ui/SiteUIBase.h"

namespace velamen {

// Commands of the page's layout (WM_COMMAND, notification 0).
inline constexpr UINT kCleanScanCommand = 1241;
inline constexpr UINT kCleanFixCommand = 1275;
inline constexpr UINT kCleanStopCommand = 1253;
inline constexpr UINT kCleanBackCommand = 1271;
inline constexpr UINT kCleanDoneCommand = 1489;
// Elements the page sets.
inline constexpr LONG kCleanHeaderIconId = 1240;
inline constexpr LONG kCleanTopAnimationId = 1242;
inline constexpr LONG kCleanTitleId = 1243;
inline constexpr LONG kCleanDescriptionId = 1244;
inline constexpr LONG kCleanStartPanelId = 1245;
inline constexpr LONG kCleanProgressPanelId = 1250;
inline constexpr LONG kCleanProgressId = 1251;
inline constexpr LONG kCleanPercentId = 1252;
inline constexpr LONG kCleanResultPanelId = 1260;
inline constexpr LONG kCleanFixPanelId = 1276;
inline constexpr LONG kCleanListId = 1280;

// The page's states.
enum class CleanPageState { kStart = 0, kScanning = 1, kFixing = 2, kFixFinished = 3 };

// What the page touches outside its own elements.
struct CleanPrivacyPageEnvironment {
  // Builds the manager reporting to `notifyWindow`.
  std::function<std::unique_ptr<CCleanPrivacyMgr>(HWND notifyWindow)> makeManager;
  // Queues a usage report with the value.
  std::function<void(const std::wstring& value)> report;
  // Where the rows' soft icons are looked up.
  std::wstring suiteFolder;
  ScaleFunction scale = nullptr;
};

// The program's manager on this machine, its usage reporter and UI host.
CleanPrivacyPageEnvironment ProgramCleanPrivacyPageEnvironment();

// CSiteUIBase comes last so that its connections go while the sink they
// point at is still whole.
class CCleanPrivacyPage final : public CLayoutPage<CCleanPrivacyPage>,
                                private SiteEventSink,
                                private IMsgWindowCallback,
                                private IScanListItemCallback,
                                private ExamineReportHandler,
                                public CSiteUIBase {
 public:
  static constexpr wchar_t kName[] = L"CleanPrivacy";
  static constexpr wchar_t kTitle[] = L"隐私清理";
  static constexpr wchar_t kLayoutFile[] = L"\\CleanPrivacyPage.xml";
  static constexpr bool kRefreshesOnProtectionChange = true;

  // `layoutFolder`: the skin's layout folder, ending in a separator.
  CCleanPrivacyPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder);
  CCleanPrivacyPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder,
                    CleanPrivacyPageEnvironment environment);
  ~CCleanPrivacyPage() override;

  int OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void* reserved) override;
  void OnShow() override;
  // Ends a run still going while the page is whole.
  void OnClose() override;

  // Layout events: the page's commands and the progress percent.
  LONG __stdcall OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) override;

  CCleanPrivacyMgr* manager() const { return manager_.get(); }
  CScanList* list() const { return list_.get(); }
  CleanPageState state() const { return state_; }

 private:
  // IMsgWindowCallback: the manager's reports.
  void OnMsgWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // IScanListItemCallback
  void OnScanRowOpen(CScanListItem& row) override;
  void OnScanRowAction(CScanListItem&) override {}
  void OnScanRowChecked(IExamineItem&) override { RefreshFixPanel(); }
  void OnScanRowDoubleClick(CScanListItem&) override {}

  void OnScan();
  void OnFix();
  void OnBack();
  void OnScanItemBegin(int id, int ordinal) override;
  void OnScanItemEnd(int id) override;
  void OnScanOver() override;
  void OnFixItemBegin(int id, int ordinal) override;
  void OnFixItemEnd(int id) override;
  void OnFixOver(int nowSafe, int riskyAtStart) override;

  void SetState(CleanPageState state);
  void StartProgress(int total);
  void EndProgress();
  // Title, description and icon for `risky` risky rows; then the fix panel.
  void ShowResult(int risky);
  // Every risk group reads its items again; the fix panel is shown while
  // anything is risky.
  void RefreshFixPanel();
  void ShowTopAnimation(bool on);
  ComPtr<ISkinElement> FindIn(LONG id) const;
  void Show(LONG id, bool shown);
  void SetText(LONG id, const std::wstring& text);
  void SetImage(LONG id, const wchar_t* key);
  // The skin's text for the key, or the key itself when the skin has none.
  std::wstring SkinString(const wchar_t* key) const;
  void Report(const wchar_t* value);
  void PostToDetail(UINT message);

  CleanPrivacyPageEnvironment environment_;
  ComPtr<ISkinRoot> uiRoot_;
  ComPtr<ISkinElement> content_;
  CMsgNotifyWindow notify_;
  CProgressControl progress_;
  // The top animation: the mark that turns while a run is going.
  CLoadingSpinner spinner_;
  std::unique_ptr<CScanList> list_;
  // Declared last: destroyed first, it ends its run before the list and the
  // notify window go.
  std::unique_ptr<CCleanPrivacyMgr> manager_;
  CleanPageState state_ = CleanPageState::kStart;
  int riskyRows_ = 0;
  int nowSafe_ = 0;
  int riskyAtStart_ = 0;
  CScanDetailDlg* detail_ = nullptr;  // the open detail dialog, if any
};

}  // namespace velamen
