#pragma once
// The "PrivacyCheck" function page (隐私体检): a start view with the
// idle-protection switch; a scan that lists every item as it finishes,
// grouped by severity, with a progress bar; a fix of the checked risks; and
// the result of each. Runs go to the examination manager's worker, which
// reports through the page's notify window, so the window never waits on a
// scan or a fix.
//
// Threads: UI thread only. The worker's begin messages are sent, so it
// waits while the page handles them; nothing else from the worker waits.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "common/MsgNotifyWindow.h"
#include "examine/ExamineMgr.h"
#include "examine/ExamineReportHandler.h"
#include "examine/LoadingSpinner.h"
#include "examine/ProgressControl.h"
#include "examine/ScanList.h"
#include "privacycheck/ExamineTexts.h"
#include "privacycheck/IdleProtection.h"
#include "privacycheck/StateSummary.h"
#include "ui/LayoutPage.h"
#include "ui/SiteEventSink.h"
#include "ui/SiteUIBase.h"

namespace velamen {

// Commands of the page's layout (WM_COMMAND, notification 0).
inline constexpr LONG kExamineScanId = 1153;
inline constexpr LONG kExamineFixId = 1234;
inline constexpr LONG kExamineStopId = 1221;
inline constexpr LONG kExamineBackClearId = 1270;
inline constexpr LONG kExamineBackId = 1483;
inline constexpr LONG kExaminePopupActionId = 1308;
inline constexpr LONG kExamineIdleSwitchId = 1469;
// Elements the page sets; ids of their own, apart from every other page's
// in the main window.
inline constexpr LONG kExamineIconId = 0x7101;
inline constexpr LONG kExamineTitleId = 0x7102;
inline constexpr LONG kExamineDescriptionId = 0x7103;
inline constexpr LONG kExamineBusyMarkId = 0x7104;
inline constexpr LONG kExamineProgressPanelId = 0x7105;
inline constexpr LONG kExamineProgressBarId = 0x7106;
inline constexpr LONG kExaminePercentId = 0x7107;
inline constexpr LONG kExamineStartViewId = 0x7108;
inline constexpr LONG kExamineIdleStatusId = 0x7109;
inline constexpr LONG kExamineResultViewId = 0x710A;
inline constexpr LONG kExamineListId = 0x710B;
inline constexpr LONG kExamineFixPanelId = 0x710C;
inline constexpr LONG kExaminePopupId = 0x710D;
inline constexpr LONG kExaminePopupNameId = 0x710E;
inline constexpr LONG kExaminePopupDescriptionId = 0x710F;
inline constexpr LONG kExaminePopupCloseId = 0x7110;

// The page's states.
enum class ExamineState : int { kStart = 0, kScanning = 1, kFixing = 2, kFixDone = 3 };

// What the page uses outside its own elements.
struct ExaminePageEnvironment {
  // The manager the page runs, with its items and their back ends.
  std::function<std::unique_ptr<CExamineMgr>()> makeManager;
  // The switch of the start view.
  std::shared_ptr<IIdleProtection> idleProtection;
  // The protection states for the summary reported when the page is built.
  std::function<ProtectionSummary()> readSummary;
  // Where soft icons of rows and detail dialogs are looked up.
  std::wstring suiteFolder;
};

// The machine's privacy check, idle protection and protection states.
ExaminePageEnvironment ProgramExaminePageEnvironment();

// CSiteUIBase comes last so that its connections go while the sinks they
// point at are still whole.
class CScanDetailDlg;

class CExaminePage final : public CLayoutPage<CExaminePage>,
                           private SiteEventSink,
                           private IMsgWindowCallback,
                           private IScanListItemCallback,
                           private ExamineReportHandler,
                           public CSiteUIBase {
 public:
  static constexpr wchar_t kName[] = L"PrivacyCheck";
  static constexpr wchar_t kTitle[] = L"隐私体检";
  static constexpr wchar_t kLayoutFile[] = L"\\ExaminePage.xml";
  static constexpr bool kRefreshesOnProtectionChange = false;

  // `layoutFolder`: the skin's layout folder, ending in a separator.
  CExaminePage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder);
  CExaminePage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder, ExaminePageEnvironment environment);
  ~CExaminePage() override;

  int OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void* reserved) override;
  void OnShow() override;
  LRESULT OnEvent(LPCWSTR eventName, WPARAM param1, LPARAM param2) override;
  // Ends a run still going; the worker reports nothing from then on.
  void OnClose() override;

  // Layout events. Public so that the page's owner may forward commands.
  LONG __stdcall OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) override;

  ExamineState state() const { return state_; }
  // Null before the page is built.
  CExamineMgr* manager() const { return manager_.get(); }
  CScanList* list() const { return list_.get(); }

 private:
  // IMsgWindowCallback: the manager's reports.
  void OnMsgWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // IScanListItemCallback
  void OnScanRowOpen(CScanListItem& row) override;
  void OnScanRowAction(CScanListItem& row) override;
  void OnScanRowChecked(IExamineItem& item) override;
  void OnScanRowDoubleClick(CScanListItem&) override {}

  void OnScan();
  void OnFix();
  void OnBack(bool clearList);
  void OnPopupAction();
  void OnIdleSwitch();

  void OnScanItemBegin(int id, int ordinal) override;
  void OnScanItemEnd(int id) override;
  void OnScanOver() override;
  void OnFixItemBegin(int id, int ordinal) override;
  void OnFixItemEnd(int id) override;
  void OnFixOver(int nowSafe, int riskyAtStart) override;

  void SetState(ExamineState state);
  void StartProgress();
  // Ends the bar at 100 and hides it with its label.
  void EndProgress();
  void SetBusy(bool busy);
  void ShowResult(int risky);
  void RefreshFixPanel();
  void RedrawIdleSwitch();
  void ShowPopup(IExamineItem* item);
  void PostToDetailDialog(UINT message);
  void Shutdown();

  std::wstring SkinString(const wchar_t* key) const;
  ComPtr<ISkinElement> Element(LONG id) const;
  void Show(LONG id, bool shown) const;
  void SetText(LONG id, const std::wstring& text) const;
  void SetImage(LONG id, const wchar_t* key) const;
  HWND HostWindow();

  ExaminePageEnvironment environment_;
  ComPtr<ISkinRoot> skinRoot_;
  ComPtr<ISkinElement> content_;
  ExamineState state_ = ExamineState::kStart;
  // A scan or a fix of all is under way: from its start to its last message.
  bool running_ = false;
  // Risky rows listed by the current scan.
  int riskyRows_ = 0;
  // A row went into the group of risks to fix at once in the current scan.
  bool importantRisk_ = false;
  int fixNowSafe_ = 0;
  int fixRiskyAtStart_ = 0;
  IExamineItem* popupItem_ = nullptr;       // the manager's; the item the pop-up shows
  CScanDetailDlg* detailDialog_ = nullptr;  // the open detail dialog (on the stack of its opener), or null
  CLoadingSpinner busyMark_;
  CProgressControl progress_{nullptr};
  CMsgNotifyWindow notify_;
  std::unique_ptr<CExamineMgr> manager_;
  // Declared after the manager: its rows show the manager's items.
  std::unique_ptr<CScanList> list_;
};

}  // namespace velamen
