#include "clean/CleanPrivacyPage.h"

#include <algorithm>
#include <utility>

#include "clean/CleanListGroups.h"
#include "common/SuiteFolder.h"
#include "examine/ExamineMessages.h"
#include "suitelink/UsageReporter.h"
#include "ui/SkinFormat.h"
#include "ui/UiHost.h"

namespace velamen {
namespace {

// Values handed to the usage reporter when the page is shown, when a scan is clicked and when a
// fix is clicked.
constexpr wchar_t kShownReport[] = L"tab_clean";
constexpr wchar_t kScanReport[] = L"click_clean_scan";
constexpr wchar_t kFixReport[] = L"click_clean_fix";

// Titles and plain descriptions are passed to SetText as keys just as they are, while those with
// placeholders go through SkinString and FormatSkinText first.
constexpr wchar_t kStartTitle[] = L"IDS_PROTECT_SCAN_TITLE";
constexpr wchar_t kStartDescription[] = L"IDS_CLEANPRIVACY_START_DESC";
constexpr wchar_t kScanningDescription[] = L"IDS_CLEANPRIVACY_SCAN_DESC";
constexpr wchar_t kFixingTitle[] = L"IDS_PROTECT_FIX_TITLE";
constexpr wchar_t kFixingDescription[] = L"IDS_PROTECT_FIX_DESC";
constexpr wchar_t kFixedDescription[] = L"IDS_CLEANPRIVACY_CLEANRST_DESC";
constexpr wchar_t kResultTitle[] = L"IDS_PROTECT_SCAN_RESULT_TITLE";
constexpr wchar_t kResultDescription[] = L"IDS_PROTECT_SCAN_RESULT_DESC";
constexpr wchar_t kNoResultTitle[] = L"IDS_PROTECT_SCAN_NO_RESULT_TITLE";
constexpr wchar_t kNoResultDescription[] = L"IDS_PROTECT_SCAN_NO_RESULT_DESC";
constexpr wchar_t kStartIcon[] = L"IDI_TOP_CLEAN";
constexpr wchar_t kResultIcon[] = L"IDI_TOP_SCAN_RST_ERROR";
constexpr wchar_t kNoResultIcon[] = L"IDI_TOP_SCAN_RST_OK";
// A printf-style pattern for the percent element, where the doubled sign stands for a literal
// percent sign.
constexpr wchar_t kPercentFormat[] = L"%d%%";

// Interval handed to the progress control's Start while a run is going.
constexpr UINT kProgressCreepMs = 50;
constexpr int kFullPercent = 100;
// How long closing the page waits for a run to notice its stop: an engine
// scan of one category runs to its end.
constexpr DWORD kCloseWaitMs = 30000;

}  // namespace

// Wires the page to this machine: each manager gets the system back ends and reports to the window
// it is given, usage values are queued, and the suite folder and scale come from the program's
// host.
CleanPrivacyPageEnvironment ProgramCleanPrivacyPageEnvironment() {
  CleanPrivacyPageEnvironment environment;
  environment.makeManager = [](HWND notifyWindow) {
    return std::make_unique<CCleanPrivacyMgr>(SystemCleanPrivacyBackEnds(), notifyWindow);
  };
  environment.report = [](const std::wstring& value) { QueueUsageReport(value); };
  environment.suiteFolder = GetSuiteFolder();
  environment.scale = UiHostScale();
  return environment;
}

CCleanPrivacyPage::CCleanPrivacyPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder)
    : CCleanPrivacyPage(uiRoot, tabIcon, std::move(layoutFolder), ProgramCleanPrivacyPageEnvironment()) {}

CCleanPrivacyPage::CCleanPrivacyPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder,
                                     CleanPrivacyPageEnvironment environment)
    : CLayoutPage(uiRoot, tabIcon, std::move(layoutFolder)),
      environment_(std::move(environment)),
      uiRoot_(uiRoot),
      notify_(this),
      progress_(environment_.scale) {}

// The destructor closes the page as well, so a page destroyed without OnClose still clears the
// notify callback, stops the manager's run and disconnects before its members go.
CCleanPrivacyPage::~CCleanPrivacyPage() { OnClose(); }

int CCleanPrivacyPage::OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void* reserved) {
  // When the base fails to create the page, it gets no content, list or manager, and 0 reports the
  // failure.
  if (CLayoutPage::OnCreatePage(uiRoot, content, reserved) == 0) return 0;
  content_ = ComPtr<ISkinElement>(content);
  Listen(content, this);
  // The bar and the list are optional in the layout. A missing element leaves progress_ unattached
  // or list_ null, and every later use of list_ checks it first.
  if (ComPtr<ISkinElement> bar = FindIn(kCleanProgressId)) progress_.Attach(bar.Get());
  if (ComPtr<ISkinElement> listElement = FindIn(kCleanListId)) {
    list_ = std::make_unique<CScanList>(uiRoot, listElement.Get(), layoutFolder() + kScanListRowLayout,
                                        environment_.suiteFolder,
                                        static_cast<IScanListItemCallback*>(this));
  }
  // The window must exist before the manager is made, because the manager is given its handle to
  // report to. Without makeManager the page has no manager, and scan and fix do nothing.
  notify_.Create();
  if (environment_.makeManager) manager_ = environment_.makeManager(notify_.Handle());
  // The bar's step count starts as the number of items a scan will visit.
  progress_.SetTotal(manager_ ? manager_->GetItemTotal() : 0);
  SetState(CleanPageState::kStart);
  return 1;
}

void CCleanPrivacyPage::OnShow() { Report(kShownReport); }

void CCleanPrivacyPage::OnClose() {
  // Sent begin messages are answered without the page from here on.
  notify_.SetCallback(nullptr);
  // RequestStop asks the run to end, and Stop is then given kCloseWaitMs to wait, so the worker is
  // done before the list and the notify window are destroyed.
  if (manager_) {
    manager_->RequestStop();
    manager_->Stop(true, kCloseWaitMs);
  }
  // The mark's element may outlive the page: it lets go of the painter now.
  ShowTopAnimation(false);
  // The page's layout connections are dropped last, once the run is over.
  DisconnectAll();
}

LONG __stdcall CCleanPrivacyPage::OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement*) {
  // A named skin event carries a SkinNamedEvent in lParam. Only the progress event is handled: its
  // param1 becomes the percent text, so 37 shows as 37%, and the percent element is made visible.
  if (message == kSkinNamedEvent && lParam != 0) {
    const auto* event = reinterpret_cast<const SkinNamedEvent*>(lParam);
    if (event->name != nullptr && std::wstring_view(event->name) == kProgressEvent) {
      SetText(kCleanPercentId, FormatSkinText(kPercentFormat, {static_cast<long long>(event->param1)}));
      Show(kCleanPercentId, true);
    }
    return 0;
  }
  // Only command notifications with code 0 are button clicks; anything else is ignored.
  if (message != WM_COMMAND || HIWORD(wParam) != 0) return 0;
  switch (LOWORD(wParam)) {
    case kCleanScanCommand:
      OnScan();
      break;
    case kCleanFixCommand:
      OnFix();
      break;
    case kCleanStopCommand:
      // Stop only asks the run to end. The run finishes on its own, and its over report then
      // updates the page.
      if (manager_) manager_->RequestStop();
      break;
    case kCleanBackCommand:
    // Back and Done both clear the list and return to the start view.
    case kCleanDoneCommand:
      OnBack();
      break;
    default:
      break;
  }
  return 0;
}

// The buttons that start runs are hidden while one goes; a click just after
// a run's last message waits in the manager for its thread to end.
void CCleanPrivacyPage::OnScan() {
  // The state is set first so that StartProgress sizes the bar from the item total. The risky
  // count and the list are cleared before StartScan, so the last run's rows are gone before the
  // first item-end report adds a row.
  if (!manager_) return;
  SetState(CleanPageState::kScanning);
  Report(kScanReport);
  riskyRows_ = 0;
  ShowTopAnimation(true);
  if (list_) {
    list_->Clear();
    list_->Enable(false);
  }
  manager_->StartScan();
}

void CCleanPrivacyPage::OnFix() {
  if (!manager_) return;
  // Nothing starts when no risky row is checked. Otherwise the bar's total becomes the checked
  // risky count, so 3 checked rows give 3 steps, and SetState(kFixing) then restarts the bar from
  // that total.
  const int checkedRisky = manager_->CountCheckedRisky();
  if (checkedRisky == 0) return;
  Show(kCleanFixPanelId, false);
  // Reset for this fix; OnFixOver sets both from the counts the manager reports.
  nowSafe_ = 0;
  riskyAtStart_ = 0;
  progress_.SetTotal(std::max(checkedRisky, 1));
  ShowTopAnimation(true);
  SetState(CleanPageState::kFixing);
  if (list_) list_->Enable(false);
  Report(kFixReport);
  manager_->StartFixAll();
}

void CCleanPrivacyPage::OnBack() {
  if (list_) list_->Clear();
  SetState(CleanPageState::kStart);
}

void CCleanPrivacyPage::OnMsgWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // DispatchExamineReport decodes each of the manager's messages and calls the matching
  // ExamineReportHandler override on this page.
  DispatchExamineReport(*this, message, wParam, lParam);
}

void CCleanPrivacyPage::OnScanItemBegin(int id, int ordinal) {
  // An id the manager no longer knows is dropped. The ordinal moves the bar, and the description
  // names the item now being scanned.
  const IExamineItem* item = manager_->FindItem(id);
  if (item == nullptr) return;
  progress_.SetStep(ordinal);
  SetText(kCleanDescriptionId, FormatSkinText(SkinString(kScanningDescription), {item->GetName()}));
}

void CCleanPrivacyPage::OnScanItemEnd(int id) {
  IExamineItem* item = manager_->FindItem(id);
  if (item == nullptr || !list_) return;
  // Items for which CleanListPlaceOf gives no place are not listed. A group is created when the
  // first of its items ends, titled and marked risky from that place. riskyRows_ counts only rows
  // actually added as risky, and it feeds ShowResult when the scan is over.
  const std::optional<RowPlace> place = CleanListPlaceOf(*item);
  if (!place) return;
  if (list_->FindGroup(place->group) == nullptr) list_->AddGroup(place->group, ScanGroupTitle(place->group), place->risky);
  if (list_->AddRow(place->group, item, place->risky) != nullptr && place->risky) ++riskyRows_;
}

void CCleanPrivacyPage::OnScanOver() {
  // EndProgress runs while the state is still kScanning, so the bar is filled to 100% before it
  // stops. The state stays kScanning, so the stop button is hidden and the result panel shown here
  // directly.
  EndProgress();
  ShowTopAnimation(false);
  Show(kCleanStopCommand, false);
  Show(kCleanResultPanelId, true);
  ShowResult(riskyRows_);
  if (list_) {
    list_->Enable(true);
    // The list is enabled and redrawn once at the end rather than once per row.
    list_->RefreshAll();
  }
}

void CCleanPrivacyPage::OnFixItemBegin(int id, int ordinal) {
  // The open detail dialog, if there is one, is told of each item's begin and end as well.
  PostToDetail(kScanDetailFixBegin);
  progress_.SetStep(ordinal);
  IExamineItem* item = manager_->FindItem(id);
  if (item == nullptr || !list_) return;
  // The row shows as working until its end report arrives.
  if (CScanListItem* row = list_->FindRow(item)) row->SetWorking(true);
}

void CCleanPrivacyPage::OnFixItemEnd(int id) {
  PostToDetail(kScanDetailFixEnd);
  IExamineItem* item = manager_->FindItem(id);
  if (item != nullptr && list_) {
    if (CScanListItem* row = list_->FindRow(item)) {
      // The row reads its item again after the fix, and the header is recomputed from the
      // manager's risky count, so it falls as items are cleaned.
      row->Refresh();
      row->SetWorking(false);
    }
  }
  ShowResult(manager_->CountRisky());
}

void CCleanPrivacyPage::OnFixOver(int nowSafe, int riskyAtStart) {
  // The counts are stored before SetState so that the finished description can show them;
  // riskyAtStart 5 and nowSafe 4 fill its two placeholders in that order.
  nowSafe_ = nowSafe;
  riskyAtStart_ = riskyAtStart;
  progress_.SetPercent(kFullPercent);
  if (list_) list_->Enable(true);
  SetState(CleanPageState::kFixFinished);
  Show(kCleanResultPanelId, true);
}

void CCleanPrivacyPage::SetState(CleanPageState state) {
  state_ = state;
  // Visibility follows from the state alone. The start panel and the scan button show only in
  // kStart, and the list in every other state. Stop shows only while a run is going, and Back
  // everywhere except kFixFinished, where Done replaces it. The result panel is hidden in every
  // state except kFixFinished; other steps show it themselves.
  const bool running = state == CleanPageState::kScanning || state == CleanPageState::kFixing;
  Show(kCleanStartPanelId, state == CleanPageState::kStart);
  Show(kCleanListId, state != CleanPageState::kStart);
  Show(kCleanScanCommand, state == CleanPageState::kStart);
  Show(kCleanStopCommand, running);
  Show(kCleanBackCommand, state != CleanPageState::kFixFinished);
  Show(kCleanDoneCommand, state == CleanPageState::kFixFinished);
  if (state != CleanPageState::kFixFinished) Show(kCleanResultPanelId, false);
  switch (state) {
    case CleanPageState::kStart:
      ShowTopAnimation(false);
      EndProgress();
      SetImage(kCleanHeaderIconId, kStartIcon);
      SetText(kCleanTitleId, kStartTitle);
      SetText(kCleanDescriptionId, kStartDescription);
      break;
    case CleanPageState::kScanning:
      // A fix may have left its own step count.
      StartProgress(manager_->GetItemTotal());
      break;
    case CleanPageState::kFixing:
      SetText(kCleanTitleId, kFixingTitle);
      // The fixing description gets the risky count and then the checked risky count, for example
      // 7 risky with 3 checked.
      SetText(kCleanDescriptionId, FormatSkinText(SkinString(kFixingDescription),
                                                  {static_cast<long long>(manager_->CountRisky()),
                                                   static_cast<long long>(manager_->CountCheckedRisky())}));
      // Restarts the bar from the total that OnFix set.
      StartProgress(progress_.GetTotal());
      SetText(kCleanPercentId, FormatSkinText(kPercentFormat, {0LL}));
      break;
    case CleanPageState::kFixFinished:
      EndProgress();
      ShowTopAnimation(false);
      SetText(kCleanDescriptionId,
              FormatSkinText(SkinString(kFixedDescription),
                             {static_cast<long long>(riskyAtStart_), static_cast<long long>(nowSafe_)}));
      break;
  }
}

void CCleanPrivacyPage::StartProgress(int total) {
  progress_.SetTotal(total);
  // The bar starts on step 1, or on the total itself when that is below 1, so 0 items give step 0
  // of 0.
  progress_.SetStep(total < 1 ? total : 1);
  progress_.Start(kProgressCreepMs);
  Show(kCleanProgressPanelId, true);
  Show(kCleanProgressId, true);
}

void CCleanPrivacyPage::EndProgress() {
  // In the start view the bar is stopped without first being filled.
  if (state_ != CleanPageState::kStart) progress_.SetPercent(kFullPercent);
  progress_.Stop(false);
  Show(kCleanPercentId, false);
  Show(kCleanProgressPanelId, false);
}

void CCleanPrivacyPage::ShowResult(int risky) {
  // With risky rows, the header reports the list's row count and the risky count, for example 12
  // rows of which 5 are risky. Otherwise it shows the all-clear title, text and icon. Either way,
  // RefreshFixPanel then decides from the manager's own count whether the fix panel stays visible.
  if (risky > 0) {
    Show(kCleanFixPanelId, true);
    SetText(kCleanTitleId, kResultTitle);
    const long long rows = list_ ? static_cast<long long>(list_->GetRowCount()) : 0;
    SetText(kCleanDescriptionId,
            FormatSkinText(SkinString(kResultDescription), {rows, static_cast<long long>(risky)}));
    SetImage(kCleanHeaderIconId, kResultIcon);
  } else {
    SetText(kCleanTitleId, kNoResultTitle);
    SetText(kCleanDescriptionId, kNoResultDescription);
    SetImage(kCleanHeaderIconId, kNoResultIcon);
  }
  RefreshFixPanel();
}

void CCleanPrivacyPage::RefreshFixPanel() {
  if (list_) {
    // Every group except the safe one reads its items again, so checks changed in rows show in
    // their group.
    for (size_t index = 0; index < list_->GetGroupCount(); ++index) {
      CScanListGroup* group = list_->GetGroup(index);
      if (group->id() != kSafeGroup) group->Refresh();
    }
  }
  // The panel shows only while the manager still counts a risky item, and it is hidden when there
  // is no manager.
  Show(kCleanFixPanelId, manager_ && manager_->CountRisky() > 0);
}

void CCleanPrivacyPage::OnScanRowOpen(CScanListItem& row) {
  // Only one detail dialog opens at a time. detail_ points at this stack-local dialog only while
  // DoModal runs, so PostToDetail reaches the dialog during a fix and stops reaching it once the
  // dialog closes.
  if (detail_ != nullptr) return;
  CScanDetailDlg dialog(uiRoot_.Get(), row.item(), layoutFolder(), environment_.suiteFolder);
  detail_ = &dialog;
  dialog.DoModal(content_ ? content_->GetHostWindow() : nullptr);
  detail_ = nullptr;
  // Rows unticked in the dialog change nothing the page counts, but the
  // item may have been ticked or unticked with them.
  RefreshFixPanel();
}

void CCleanPrivacyPage::ShowTopAnimation(bool on) {
  const ComPtr<ISkinElement> mark = FindIn(kCleanTopAnimationId);
  // The spinner and the header icon take turns: the icon is shown exactly when the animation is
  // off, even if the layout has no spinner element.
  if (mark) spinner_.Show(mark.Get(), on);
  Show(kCleanHeaderIconId, !on);
}

ComPtr<ISkinElement> CCleanPrivacyPage::FindIn(LONG id) const {
  ComPtr<ISkinElement> found;
  // With no content yet, before OnCreatePage, nothing is found, and the helpers below then do
  // nothing.
  if (content_) content_->FindById(id, found.Put());
  return found;
}

void CCleanPrivacyPage::Show(LONG id, bool shown) {
  if (const ComPtr<ISkinElement> element = FindIn(id)) {
    // Adds or removes only the visible style bit and leaves the element's other styles as they
    // are.
    element->ModifyStyle(shown ? kSkinStyleVisible : 0, shown ? 0 : kSkinStyleVisible);
  }
}

void CCleanPrivacyPage::SetText(LONG id, const std::wstring& text) {
  if (const ComPtr<ISkinElement> element = FindIn(id)) element->SetText(text.c_str());
}

void CCleanPrivacyPage::SetImage(LONG id, const wchar_t* key) {
  if (const ComPtr<ISkinElement> element = FindIn(id)) element->SetImage(key);
}

std::wstring CCleanPrivacyPage::SkinString(const wchar_t* key) const {
  const wchar_t* text = uiRoot_ ? uiRoot_->GetString(key) : nullptr;
  // A null uiRoot_ also falls back to the key.
  return text != nullptr ? text : key;
}

void CCleanPrivacyPage::Report(const wchar_t* value) {
  // Without a report function, nothing is reported.
  if (environment_.report) environment_.report(value);
}

void CCleanPrivacyPage::PostToDetail(UINT message) {
  // The message is posted rather than sent, so the dialog handles it after this handler returns. A
  // dialog whose window does not exist yet gets nothing.
  if (detail_ != nullptr && detail_->hwnd() != nullptr) ::PostMessageW(detail_->hwnd(), message, 0, 0);
}

}  // namespace velamen
