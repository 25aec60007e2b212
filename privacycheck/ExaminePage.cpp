/*
 * Drives the privacy-check page through four states: start, scanning, fixing and fix done. Layout
 * commands arrive in OnSiteEvent and start runs on the examination manager. The manager's reports
 * come back through the notify window and DispatchExamineReport, and land in the scan and fix
 * Begin, End and Over overrides, which fill the list, move the progress bar and rewrite the
 * header. running_ is set by a successful start and cleared by the matching Over handler; Scan,
 * Fix, Back, the pop-up action and the idle switch all refuse while it is set. SetState decides
 * which views and buttons show, and ShowResult and RefreshFixPanel keep the header and the fix
 * panel in step with the manager's risk count.
 */
#include "privacycheck/ExaminePage.h"

#include <algorithm>

#include "antitrack/AntiTrackConfig.h"
#include "examine/ExamineItem.h"
#include "examine/ExamineMessages.h"
#include "examine/ScanDetailDlg.h"
#include "fileprotect/FilePrivacyEngine.h"
#include "guard/ProtectionStateService.h"
#include "privacycheck/PrivacyCheckMgr.h"
#include "examine/ScanGroups.h"
#include "suitelink/SuiteMessages.h"
#include "suitelink/UsageReporter.h"
#include "ui/UiHost.h"

namespace velamen {
namespace {

// Names of the usage reports queued when the page is created, first shown, and when a scan starts,
// a fix starts and a scan ends.
constexpr wchar_t kCreatedReport[] = L"main";
constexpr wchar_t kShownReport[] = L"tab_main";
constexpr wchar_t kScanReport[] = L"main_scan";
constexpr wchar_t kFixReport[] = L"main_fix";
constexpr wchar_t kScanDoneReport[] = L"main_scan_done";

// Status text, text style and switch image of the start view's idle-protection line;
// RedrawIdleSwitch picks one of each pair from IIdleProtection::IsOn.
constexpr wchar_t kIdleOnText[] = L"已开启";
constexpr wchar_t kIdleOffText[] = L"未开启";
constexpr wchar_t kIdleOnStyle[] = L"privacy_green_text14";
constexpr wchar_t kIdleOffStyle[] = L"privacy_yellow_text14";
constexpr wchar_t kSwitchOn[] = L"IDI_BTN_ON";
constexpr wchar_t kSwitchOff[] = L"IDI_BTN_OFF";

constexpr wchar_t kStartDescription[] = L"一键检查隐私防护状态和电脑中的隐私痕迹";

// Interval in milliseconds handed to progress_.Start when a run begins.
constexpr UINT kProgressCreepMs = 50;
constexpr wchar_t kMouseWheelEvent[] = L"OnMouseWheel";

}  // namespace

// The factories run later: the manager when the page is built, the summary when creation is
// reported. The unique_ptr from SystemIdleProtection converts into the shared_ptr field.
ExaminePageEnvironment ProgramExaminePageEnvironment() {
  return {
      [] { return MakePrivacyCheckMgr(SystemPrivacyCheckBackEnds()); },
      SystemIdleProtection(),
      [] {
        return ReadProtectionSummary(AntiTrackConfig::Instance(), FilePrivacyEngine::Instance(),
                                     &ProtectionStateService::Instance());
      },
      UiHostFolder(),
  };
}

CExaminePage::CExaminePage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder)
    : CExaminePage(uiRoot, tabIcon, std::move(layoutFolder), ProgramExaminePageEnvironment()) {}

// Tests can pass an environment of their own; the three-argument constructor delegates here with
// the program's environment.
CExaminePage::CExaminePage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder,
                           ExaminePageEnvironment environment)
    : CLayoutPage(uiRoot, tabIcon, std::move(layoutFolder)), environment_(std::move(environment)) {
  SetId(0);
}

// Stops any run before the members are destroyed, even when OnClose was never called.
CExaminePage::~CExaminePage() { Shutdown(); }

int CExaminePage::OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void* reserved) {
  // If the base fails to build, the page stays unbuilt: there is no manager, list or notify
  // window, and 0 goes back to the caller.
  if (CLayoutPage::OnCreatePage(uiRoot, content, reserved) == 0) return 0;
  skinRoot_ = ComPtr<ISkinRoot>(uiRoot);
  content_ = ComPtr<ISkinElement>(content);
  Listen(content, this);

  // The notify window is created before the manager is given its handle, because the manager
  // reports to that window.
  notify_.SetCallback(this);
  notify_.Create();
  // With no factory, manager_ stays null. Every command then returns at once, and the progress
  // total is 0.
  manager_ = environment_.makeManager ? environment_.makeManager() : nullptr;
  if (manager_) manager_->SetNotifyWindow(notify_.Handle());
  // The list calls back into this page through IScanListItemCallback when a row is opened, its
  // action is used or its check changes.
  list_ = std::make_unique<CScanList>(uiRoot, Element(kExamineListId).Get(), layoutFolder() + kScanListRowLayout,
                                      environment_.suiteFolder, static_cast<IScanListItemCallback*>(this));
  progress_.Attach(Element(kExamineProgressBarId).Get());
  progress_.SetTotal(manager_ ? manager_->GetItemTotal() : 0);

  // The creation report carries a protection summary only when a reader is set.
  if (environment_.readSummary) QueueUsageReport(kCreatedReport, FormatStateSummary(environment_.readSummary()));
  SetState(ExamineState::kStart);
  return 1;
}

void CExaminePage::OnShow() {
  QueueUsageReport(kShownReport);
  RedrawIdleSwitch();
}

LRESULT CExaminePage::OnEvent(LPCWSTR eventName, WPARAM, LPARAM) {
  // eventName may be null, so it is checked before the compare.
  if (eventName != nullptr && std::wstring_view(eventName) == kMouseWheelEvent) ShowPopup(nullptr);
  return 0;
}

void CExaminePage::OnClose() {
  Shutdown();
  DisconnectAll();
}

void CExaminePage::Shutdown() {
  // While the manager waits for its worker it still delivers the worker's
  // sent messages: they must no longer reach a page going away.
  notify_.SetCallback(nullptr);
  if (manager_) {
    manager_->SetNotifyWindow(nullptr);
    // The worker is detached from the notify window before the stop, so nothing it reports while
    // stopping reaches the page. The stop request comes before Stop, which is given INFINITE as
    // its wait.
    manager_->RequestStop();
    manager_->Stop(true, INFINITE);
  }
  // The pop-up's item belongs to the manager, so the pointer is dropped together with the busy
  // mark.
  popupItem_ = nullptr;
  busyMark_.Show(Element(kExamineBusyMarkId).Get(), false);
}

LONG __stdcall CExaminePage::OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement*) {
  // A named skin event carries a SkinNamedEvent in lParam. Only the progress event is used: its
  // param1 becomes the percent label, so 42 gives "42%".
  if (message == kSkinNamedEvent && lParam != 0) {
    const auto* named = reinterpret_cast<const SkinNamedEvent*>(lParam);
    if (named->name != nullptr && std::wstring_view(named->name) == kProgressEvent) {
      SetText(kExaminePercentId, PercentText(static_cast<long long>(named->param1)));
    }
    return 0;
  }
  // Only WM_COMMAND with notification code 0 is a button command; the low word is the element id.
  if (message != WM_COMMAND || HIWORD(wParam) != 0) return 0;
  switch (static_cast<LONG>(LOWORD(wParam))) {
    case kExamineScanId:
      OnScan();
      break;
    case kExamineFixId:
      OnFix();
      break;
    case kExamineStopId:
      // Stop only asks the manager to stop. running_ stays set until the run's Over report
      // arrives.
      if (manager_) manager_->RequestStop();
      break;
    case kExamineBackClearId:
      // The two Back buttons differ only in clearing the list. OnScanOver shows the clearing one
      // after a scan; kFixDone shows the keeping one after a fix.
      OnBack(true);
      break;
    case kExamineBackId:
      OnBack(false);
      break;
    case kExaminePopupActionId:
      OnPopupAction();
      break;
    case kExaminePopupCloseId:
      ShowPopup(nullptr);
      break;
    case kExamineIdleSwitchId:
      OnIdleSwitch();
      break;
    default:
      break;
  }
  return 0;
}

// --- Commands ---

void CExaminePage::OnScan() {
  // The list is cleared and disabled before the start, so its rows come only from this run. If
  // StartScan fails, OnScanOver runs at once and ends the views as after an empty scan.
  if (running_ || !manager_) return;
  SetState(ExamineState::kScanning);
  riskyRows_ = 0;
  QueueUsageReport(kScanReport);
  SetBusy(true);
  importantRisk_ = false;
  ShowPopup(nullptr);
  list_->Clear();
  list_->Enable(false);
  running_ = manager_->StartScan();
  if (!running_) OnScanOver();
}

void CExaminePage::OnFix() {
  if (running_ || !manager_) return;
  // The bar counts checked risks: for example, 3 checked risks give a total of 3, and
  // StartProgress then sets the step to 1.
  const int checkedRisky = manager_->CountCheckedRisky();
  if (checkedRisky == 0) return;
  Show(kExamineFixPanelId, false);
  ShowPopup(nullptr);
  fixNowSafe_ = 0;
  fixRiskyAtStart_ = 0;
  progress_.SetTotal(std::max(checkedRisky, 1));
  SetBusy(true);
  SetState(ExamineState::kFixing);
  list_->Enable(false);
  QueueUsageReport(kFixReport);
  running_ = manager_->StartFixAll();
  // If the fix cannot start, the done view shows 0 made safe out of the current risk count.
  if (!running_) OnFixOver(0, manager_->CountRisky());
}

void CExaminePage::OnBack(bool clearList) {
  if (running_) return;
  ShowPopup(nullptr);
  if (clearList) list_->Clear();
  SetState(ExamineState::kStart);
}

void CExaminePage::OnPopupAction() {
  IExamineItem* item = popupItem_;
  if (item == nullptr || running_) return;
  // The pop-up fixes its item right here on the UI thread, not on the manager's worker. The
  // running_ check keeps it away from an item that a run is using.
  const HRESULT status = item->Fix();
  // What the fix removed shows whatever it answered.
  if (CScanListItem* row = list_->FindRow(item)) row->Refresh();
  // Only S_OK turns the switch image on and closes the pop-up. On failure the pop-up stays open,
  // and the fix panel is recounted either way.
  if (status == S_OK) {
    SetImage(kExaminePopupActionId, kSwitchOn);
    ShowPopup(nullptr);
  }
  RefreshFixPanel();
}

void CExaminePage::OnIdleSwitch() {
  // A run's idle item uses the same components on the worker.
  if (!environment_.idleProtection || running_) return;
  // The toggle starts from what IsOn reports now, not from the image on screen. The redraw happens
  // only when some component switched.
  const bool on = !environment_.idleProtection->IsOn();
  if (environment_.idleProtection->Switch(on)) RedrawIdleSwitch();
  // The host is told of a protection change even when Switch switched nothing.
  if (HWND host = HostWindow()) ::PostMessageW(host, ProtectStateChangeMessage(), 0, 0);
}

// --- The manager's reports ---

void CExaminePage::OnMsgWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  DispatchExamineReport(*this, message, wParam, lParam);
}

void CExaminePage::OnScanItemBegin(int id, int ordinal) {
  // Reports name items by id, and an id the manager does not find is ignored. The ordinal becomes
  // the bar's step.
  const IExamineItem* item = manager_ ? manager_->FindItem(id) : nullptr;
  if (item == nullptr) return;
  progress_.SetStep(ordinal);
  SetText(kExamineDescriptionId,
          ScanningDescription(item->GetName(), [this](const wchar_t* key) { return SkinString(key); }));
}

void CExaminePage::OnScanItemEnd(int id) {
  IExamineItem* item = manager_ ? manager_->FindItem(id) : nullptr;
  if (item == nullptr) return;
  // PlaceScannedItem chooses the group and decides whether the row counts as risky. An item it
  // gives no place is not listed.
  const std::optional<RowPlace> place = PlaceScannedItem(item->GetRisk(), item->GetLevel());
  if (!place) return;
  // Risks open expanded; the safe items stay folded away.
  list_->AddGroup(place->group, ScanGroupTitle(place->group), place->risky);
  list_->AddRow(place->group, item, place->risky);
  if (!place->risky) return;
  ++riskyRows_;
  // A risk in kFixGroup makes the scan-done report carry "1" instead of "0".
  if (place->group == kFixGroup) importantRisk_ = true;
}

// Also reached directly when StartScan fails; riskyRows_ is then 0, which gives the no-result
// header. SetState is not called here, so Stop and Back-clear are set by hand.
void CExaminePage::OnScanOver() {
  running_ = false;
  EndProgress();
  SetBusy(false);
  ShowResult(riskyRows_);
  list_->Enable(true);
  list_->RefreshAll();
  Show(kExamineStopId, false);
  Show(kExamineBackClearId, true);
  QueueUsageReport(kScanDoneReport, importantRisk_ ? L"1" : L"0");
}

// An open detail dialog is told its fix began; with no dialog open the post does nothing.
void CExaminePage::OnFixItemBegin(int id, int ordinal) {
  PostToDetailDialog(kScanDetailFixBegin);
  progress_.SetStep(ordinal);
  IExamineItem* item = manager_ ? manager_->FindItem(id) : nullptr;
  if (CScanListItem* row = item != nullptr ? list_->FindRow(item) : nullptr) row->SetWorking(true);
}

void CExaminePage::OnFixItemEnd(int id) {
  PostToDetailDialog(kScanDetailFixEnd);
  IExamineItem* item = manager_ ? manager_->FindItem(id) : nullptr;
  if (item == nullptr) return;
  if (CScanListItem* row = list_->FindRow(item)) {
    row->Refresh();
    row->SetWorking(false);
  }
  // The header is recounted from the manager after each fixed item, so it falls as items turn
  // safe.
  ShowResult(manager_->CountRisky());
}

// Both counts are kept for the kFixDone description, which SetState builds from them.
void CExaminePage::OnFixOver(int nowSafe, int riskyAtStart) {
  running_ = false;
  fixNowSafe_ = nowSafe;
  fixRiskyAtStart_ = riskyAtStart;
  EndProgress();
  SetBusy(false);
  list_->Enable(true);
  SetState(ExamineState::kFixDone);
}

// --- Views ---

void CExaminePage::SetState(ExamineState state) {
  // Each state first sets the shared buttons: Scan only at the start, Stop only while a run goes,
  // Back only when a fix is done, and Back-clear always hidden.
  state_ = state;
  const auto strings = [this](const wchar_t* key) { return SkinString(key); };
  const bool start = state == ExamineState::kStart;
  const bool running = state == ExamineState::kScanning || state == ExamineState::kFixing;
  Show(kExamineStartViewId, start);
  Show(kExamineResultViewId, !start);
  Show(kExamineScanId, start);
  Show(kExamineStopId, running);
  Show(kExamineBackClearId, false);
  Show(kExamineBackId, state == ExamineState::kFixDone);
  switch (state) {
    case ExamineState::kStart:
      SetText(kExamineTitleId, kStartTitleKey);
      SetText(kExamineDescriptionId, kStartDescription);
      SetImage(kExamineIconId, kStartIcon);
      Show(kExamineProgressPanelId, false);
      Show(kExamineFixPanelId, false);
      RedrawIdleSwitch();
      break;
    case ExamineState::kScanning:
      Show(kExamineFixPanelId, false);
      // The total is read again because a fix earlier may have set the bar's total to its own
      // count of checked risks.
      progress_.SetTotal(manager_ ? manager_->GetItemTotal() : 0);
      StartProgress();
      break;
    case ExamineState::kFixing:
      SetText(kExamineTitleId, kFixingTitleKey);
      // Reached only from OnFix, which has already checked manager_.
      SetText(kExamineDescriptionId, FixingDescription(manager_->CountRisky(), manager_->CountCheckedRisky(), strings));
      StartProgress();
      SetText(kExaminePercentId, PercentText(0));
      break;
    case ExamineState::kFixDone:
      SetText(kExamineDescriptionId, FixDoneDescription(fixRiskyAtStart_, fixNowSafe_, strings));
      break;
  }
}

void CExaminePage::StartProgress() {
  // Starts at step 1, or at 0 when the total is 0; for example, a total of 12 starts at step 1.
  progress_.SetStep(std::min(progress_.GetTotal(), 1));
  progress_.Start(kProgressCreepMs);
  Show(kExamineProgressBarId, true);
  Show(kExaminePercentId, true);
  Show(kExamineProgressPanelId, true);
}

void CExaminePage::EndProgress() {
  // The bar is set to 100 before it stops, so it ends full even when the last step reported was
  // below the total.
  progress_.SetPercent(100);
  progress_.Stop(false);
  Show(kExaminePercentId, false);
  Show(kExamineProgressPanelId, false);
}

void CExaminePage::SetBusy(bool busy) {
  // The header icon and the busy spinner show in turn, never together.
  Show(kExamineIconId, !busy);
  busyMark_.Show(Element(kExamineBusyMarkId).Get(), busy);
}

void CExaminePage::ShowResult(int risky) {
  // The row count includes the safe groups. The panel is shown here only when risks remain, and
  // RefreshFixPanel then settles it from the manager's count.
  const ResultHeader header = MakeResultHeader(static_cast<int>(list_->GetRowCount()), risky,
                                               [this](const wchar_t* key) { return SkinString(key); });
  if (risky > 0) Show(kExamineFixPanelId, true);
  SetText(kExamineTitleId, header.titleKey);
  SetText(kExamineDescriptionId, header.description);
  SetImage(kExamineIconId, header.icon);
  RefreshFixPanel();
}

void CExaminePage::RefreshFixPanel() {
  // Every group except kSafeGroup is refreshed; the fix panel then shows only while the manager
  // still counts a risk.
  for (size_t i = 0; i < list_->GetGroupCount(); ++i) {
    CScanListGroup* group = list_->GetGroup(i);
    if (group->id() != kSafeGroup) group->Refresh();
  }
  Show(kExamineFixPanelId, manager_ && manager_->CountRisky() > 0);
}

void CExaminePage::RedrawIdleSwitch() {
  // OnShow and kStart can call this before the page is built; without content_ there is nothing to
  // draw.
  if (!environment_.idleProtection || !content_) return;
  const bool on = environment_.idleProtection->IsOn();
  if (ComPtr<ISkinElement> status = Element(kExamineIdleStatusId)) {
    status->SetTextStyle(on ? kIdleOnStyle : kIdleOffStyle);
    status->SetText(on ? kIdleOnText : kIdleOffText);
  }
  SetImage(kExamineIdleSwitchId, on ? kSwitchOn : kSwitchOff);
}

void CExaminePage::ShowPopup(IExamineItem* item) {
  // A null item hides the pop-up and clears popupItem_; a new item always opens with the switch
  // image off.
  popupItem_ = item;
  if (item != nullptr) {
    SetText(kExaminePopupNameId, item->GetName());
    SetText(kExaminePopupDescriptionId, item->GetDescription());
    SetImage(kExaminePopupActionId, kSwitchOff);
  }
  Show(kExaminePopupId, item != nullptr);
}

// --- The list's calls ---

void CExaminePage::OnScanRowOpen(CScanListItem& row) {
  // Only one detail dialog at a time, and none during a run. The dialog lives on this stack frame,
  // and detailDialog_ points at it only while DoModal runs.
  if (running_ || detailDialog_ != nullptr) return;
  ShowPopup(nullptr);
  CScanDetailDlg dialog(skinRoot_.Get(), row.item(), layoutFolder(), environment_.suiteFolder,
                        [this](IExamineItem& item) {
                          // The dialog's fix request asks the manager for a one-item fix, unless a
                          // run is already going.
                          if (manager_ && !running_) manager_->StartFixOne(item.GetId());
                        });
  detailDialog_ = &dialog;
  dialog.DoModal(HostWindow());
  detailDialog_ = nullptr;
}

void CExaminePage::OnScanRowAction(CScanListItem& row) {
  // Only items that need a fix open the pop-up.
  if (running_ || !row.item().NeedsFix()) return;
  ShowPopup(&row.item());
}

// A check change alters the checked risks, so the group headers and the fix panel are recounted.
void CExaminePage::OnScanRowChecked(IExamineItem&) { RefreshFixPanel(); }

void CExaminePage::PostToDetailDialog(UINT message) {
  // The dialog's window exists only while its modal loop runs.
  HWND window = detailDialog_ != nullptr ? detailDialog_->hwnd() : nullptr;
  if (window != nullptr && ::IsWindow(window)) ::PostMessageW(window, message, 0, 0);
}

// --- Helpers ---

std::wstring CExaminePage::SkinString(const wchar_t* key) const {
  // A missing root and a missing key both give an empty string, as SkinStringLookup promises.
  const wchar_t* text = skinRoot_ ? skinRoot_->GetString(key) : nullptr;
  return text != nullptr ? text : L"";
}

ComPtr<ISkinElement> CExaminePage::Element(LONG id) const {
  ComPtr<ISkinElement> found;
  // Before creation content_ is null, so every lookup is null and Show, SetText and SetImage do
  // nothing.
  if (content_) content_->FindById(id, found.Put());
  return found;
}

void CExaminePage::Show(LONG id, bool shown) const {
  if (ComPtr<ISkinElement> element = Element(id)) {
    // To show, it passes kSkinStyleVisible as the first mask; to hide, as the second.
    element->ModifyStyle(shown ? kSkinStyleVisible : 0, shown ? 0 : kSkinStyleVisible);
  }
}

void CExaminePage::SetText(LONG id, const std::wstring& text) const {
  if (ComPtr<ISkinElement> element = Element(id)) element->SetText(text.c_str());
}

void CExaminePage::SetImage(LONG id, const wchar_t* key) const {
  if (ComPtr<ISkinElement> element = Element(id)) element->SetImage(key);
}

// Null before the page is built; PostMessageW in OnIdleSwitch and the detail dialog's owner both
// depend on it.
HWND CExaminePage::HostWindow() { return content_ ? content_->GetHostWindow() : nullptr; }

}  // namespace velamen
