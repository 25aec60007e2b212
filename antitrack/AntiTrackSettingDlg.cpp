/*
 * Runs the anti-tracking settings dialog, whose three tabs show browser protection, the block log
 * and the trusted sites. OnStart builds the layout, finds the tab strip and the three scroll
 * lists, loads one row layout per kind of row and subscribes to element events; it fails if any of
 * these is missing, and otherwise selects the first tab. Selecting a tab restyles the tab items
 * and refills that tab's list from the environment every time. OnSiteEvent routes tab
 * notifications and button commands. browsers_ and trusted_ map list rows back to the data they
 * show, so they are rebuilt whenever their list is refilled.
 */
#include "antitrack/AntiTrackSettingDlg.h"

#include <iterator>

#include "antitrack/AnsiText.h"
#include "antitrack/AntiTrackLogView.h"
#include "antitrack/AntiTrackManger.h"
#include "suitelink/SuitePaths.h"
#include "ui/ElementLookup.h"
#include "ui/SkinFormat.h"
#include "ui/SkinnedMessageBox.h"

namespace velamen {
namespace {

constexpr wchar_t kBrowserRowLayout[] = L"\\AntiTrackBrowserRow.xml";
constexpr wchar_t kLogHeaderLayout[] = L"\\AntiTrackLogHeader.xml";
constexpr wchar_t kLogRowLayout[] = L"\\AntiTrackLogRow.xml";
constexpr wchar_t kTrustRowLayout[] = L"\\AntiTrackTrustRow.xml";
constexpr LONG kBrowserRowHeight = 64;
constexpr LONG kLogHeaderHeight = 32;
constexpr LONG kLogRowHeight = 32;
constexpr LONG kTrustRowHeight = 36;
// Every row goes into group 0 of its list.
constexpr LONG kRowGroup = 0;

constexpr wchar_t kTotalFormat[] = L"IDS_ANTITRACK_PROTECT_COUNT";

// The navigation items' children as the UI host makes them.
constexpr LONG kTabLabelId = 14;

// Indexed by tab position: entry i gives the panel shown for tab i and its icons when selected or
// not.
struct TabFace {
  LONG panelId;
  const wchar_t* normalIcon;
  const wchar_t* selectedIcon;
};
constexpr TabFace kTabs[] = {
    {kAntiTrackStatePanelId, L"IDI_ICON_PROTECT_STATE_NORMAL", L"IDI_ICON_PROTECT_STATE_HOVER"},
    {kAntiTrackLogPanelId, L"IDI_ICON_PROTECT_LOG_NORMAL", L"IDI_ICON_PROTECT_LOG_HOVER"},
    {kAntiTrackTrustPanelId, L"IDI_ICON_SETTING_NORMAL", L"IDI_ICON_SETTING_HOVER"},
};
constexpr wchar_t kTabStyle[] = L"privacy_setting_item";
constexpr wchar_t kSelectedTabStyle[] = L"privacy_setting_select_item";

void SetTextOf(ISkinElement* parent, LONG id, const std::wstring& text) {
  if (ComPtr<ISkinElement> element = FindDescendant(parent, id)) element->SetText(text.c_str());
}

void SetEnabled(ISkinElement* element, bool enabled) {
  if (element != nullptr) element->ModifyStyle(enabled ? 0 : kSkinStyleDisabled, enabled ? kSkinStyleDisabled : 0);
}

}  // namespace

// Wires the dialog to the process singletons. Only the config is created here; the manager and the
// log reader are reached only when their callbacks run.
AntiTrackDialogEnvironment ProgramAntiTrackDialogEnvironment() {
  AntiTrackDialogEnvironment environment;
  environment.config = &AntiTrackConfig::Instance();
  environment.collectBrowserStates = [](BrowserStateMap* states) {
    AntiTrackManger::Instance().CollectBrowserStates(states);
  };
  environment.installExtension = [](BrowserBit bit) { return AntiTrackManger::Instance().InstallExtension(bit); };
  environment.loadLog = [] { return AntiTrackLogRead::Instance().LoadLog(); };
  environment.today = [] { return AntiTrackLogRead::Instance().TodayDayName(); };
  environment.ask = &ShowSkinnedMessageBox;
  return environment;
}

CAntiTrackSettingDlg::CAntiTrackSettingDlg(ISkinRoot* uiRoot, std::wstring layoutFolder,
                                           AntiTrackDialogEnvironment environment)
    : uiRoot_(uiRoot), layoutFolder_(std::move(layoutFolder)), environment_(std::move(environment)) {}

CAntiTrackSettingDlg::~CAntiTrackSettingDlg() { DisconnectAll(); }

ComPtr<ILayoutDocument> CAntiTrackSettingDlg::LoadRowLayout(const wchar_t* file) {
  ComPtr<ILayoutDocument> layout;
  if (FAILED(uiRoot_->CreateObject(CLSID_LayoutDocument, IID_ILayoutDocument, layout.PutVoid())) || !layout ||
      FAILED(layout->LoadFile((layoutFolder_ + file).c_str()))) {
    return {};
  }
  return layout;
}

bool CAntiTrackSettingDlg::OnStart() {
  if (!uiRoot_ || environment_.config == nullptr || !BuildFromFile(hwnd(), layoutFolder_ + kAntiTrackSettingLayout)) {
    return false;
  }
  DropSystemCaption();
  // The theme's caption bar, when it has one, stands in for the layout's own
  // (its close button carries the same id).
  if (caption_.ApplyDialogCaption(hwnd(), SiteRoot(), 1, kAntiTrackSettingTitle)) {
    ShowElement(kAntiTrackOwnCaptionId, false);
  }
  tabs_ = FindControl<ITabStrip>(kAntiTrackTabsId, IID_ITabStrip);
  browserList_ = FindControl<IScrollList>(kBrowserListId, IID_IScrollList);
  logList_ = FindControl<IScrollList>(kLogListId, IID_IScrollList);
  trustList_ = FindControl<IScrollList>(kTrustListId, IID_IScrollList);
  browserRowLayout_ = LoadRowLayout(kBrowserRowLayout);
  logHeaderLayout_ = LoadRowLayout(kLogHeaderLayout);
  logRowLayout_ = LoadRowLayout(kLogRowLayout);
  trustRowLayout_ = LoadRowLayout(kTrustRowLayout);
  // Rows are built from these layouts later, so a missing one ends the dialog before any tab is
  // shown.
  if (!tabs_ || !browserList_ || !logList_ || !trustList_ || !browserRowLayout_ || !logHeaderLayout_ ||
      !logRowLayout_ || !trustRowLayout_ || !Listen(SiteRoot(), this)) {
    return false;
  }
  SelectTab(kProtectStateTab);
  return true;
}

void CAntiTrackSettingDlg::SelectTab(int index) {
  // An index outside kTabs is ignored and the current tab stays shown.
  if (!tabs_ || index < 0 || index >= static_cast<int>(std::size(kTabs))) return;
  tabs_->SetSelected(index);
  // Every item is restyled, not only the old and new ones, so no record of the previous selection
  // is needed.
  for (int i = 0; i < static_cast<int>(std::size(kTabs)); ++i) {
    const bool selected = i == index;
    ComPtr<ISkinElement> item;
    if (SUCCEEDED(tabs_->GetItem(static_cast<UINT>(i), item.Put())) && item) {
      item->SetImage(selected ? kTabs[i].selectedIcon : kTabs[i].normalIcon);
      if (ComPtr<ISkinElement> label = FindDescendant(item.Get(), kTabLabelId)) {
        label->SetTextStyle(selected ? kSelectedTabStyle : kTabStyle);
      }
    }
    ShowElement(kTabs[i].panelId, selected);
  }
  // Each visit refills the tab, so it shows the registry and the log as they are now. Any in-range
  // index other than the first two fills the trusted sites.
  if (index == kProtectStateTab) FillBrowsers();
  else if (index == kProtectLogTab) FillLog();
  else FillTrustedSites();
}

ComPtr<ISkinElement> CAntiTrackSettingDlg::AddRow(IScrollList* list, ILayoutDocument* layout, LONG height) {
  ComPtr<ISkinElement> row;
  // A row whose layout fails to build is removed again, so the list holds no empty rows.
  if (list == nullptr || layout == nullptr || FAILED(list->AddRow(kRowGroup, height, row.Put())) || !row) return {};
  if (FAILED(layout->BuildInto(row.Get()))) {
    list->RemoveRow(row.Get());
    return {};
  }
  return row;
}

void CAntiTrackSettingDlg::FillBrowsers() {
  // browsers_ is cleared before refilling, so a click can only match a switch button of a row that
  // still exists.
  browsers_.clear();
  browserList_->Clear();
  BrowserStateMap states;
  if (environment_.collectBrowserStates) environment_.collectBrowserStates(&states);
  for (const BrowserRow& row : BuildBrowserRows(states)) {
    ComPtr<ISkinElement> element = AddRow(browserList_.Get(), browserRowLayout_.Get(), kBrowserRowHeight);
    if (!element) continue;
    if (ComPtr<ISkinElement> icon = FindDescendant(element.Get(), kBrowserIconId)) icon->SetImage(row.iconKey);
    SetTextOf(element.Get(), kBrowserNameId, row.name);
    // Status and switch may be null when the row layout lacks them; ShowBrowserRow checks both.
    BrowserRowView view{row, FindDescendant(element.Get(), kBrowserStatusId), FindDescendant(element.Get(), kBrowserSwitchId)};
    ShowBrowserRow(view);
    browsers_.push_back(std::move(view));
  }
}

void CAntiTrackSettingDlg::ShowBrowserRow(const BrowserRowView& view) {
  if (view.status) view.status->SetText(BrowserStatusText(view.row));
  if (view.switchButton) {
    view.switchButton->SetImage(BrowserSwitchImage(view.row));
    view.switchButton->Invalidate();
  }
}

void CAntiTrackSettingDlg::OnBrowserSwitch(const ISkinElement* source) {
  for (BrowserRowView& view : browsers_) {
    // Rows are matched by the identity of the clicked element; the first match is handled and the
    // loop ends.
    if (source == nullptr || view.switchButton.Get() != source) continue;
    BrowserSwitchActions actions;
    actions.warnTooOld = [this] { Warn(kOldExplorerText); };
    // setState writes through the config, so a switch takes effect at once and is broadcast.
    actions.setState = [this](BrowserBit bit, bool enable) { return environment_.config->SetState(bit, enable); };
    actions.installExtension = environment_.installExtension;
    SwitchBrowserRow(view.row, actions);
    // The row is redrawn from view.row as SwitchBrowserRow left it.
    ShowBrowserRow(view);
    return;
  }
}

void CAntiTrackSettingDlg::FillLog() {
  logList_->Clear();
  // With no loader the view is empty and the total 0.
  const AntiTrackLogRead::DayTable* days = environment_.loadLog ? environment_.loadLog() : nullptr;
  const AntiTrackLogView view =
      BuildAntiTrackLogView(days, environment_.today ? environment_.today() : std::wstring());
  for (const AntiTrackLogLine& line : view.lines) {
    if (line.header) {
      ComPtr<ISkinElement> row = AddRow(logList_.Get(), logHeaderLayout_.Get(), kLogHeaderHeight);
      SetTextOf(row.Get(), kLogHeaderId, line.text);
    } else {
      ComPtr<ISkinElement> row = AddRow(logList_.Get(), logRowLayout_.Get(), kLogRowHeight);
      SetTextOf(row.Get(), kLogTrackerId, line.text);
      SetTextOf(row.Get(), kLogCountId, line.count);
    }
  }
  total_ = view.total;
  // The total uses the skin's format string when the skin has one, and a built-in format
  // otherwise.
  const wchar_t* format = uiRoot_->GetString(kTotalFormat);
  SetElementText(kLogTotalId, FormatSkinText(format != nullptr ? format : L"%I64d", {std::to_wstring(total_)}));
}

void CAntiTrackSettingDlg::FillTrustedSites() {
  trusted_.clear();
  trustList_->Clear();
  // Rows follow GetTrustedSites' byte-wise order. The select-all box starts unticked, as every row
  // does.
  for (const std::string& site : environment_.config->GetTrustedSites()) AppendTrustedRow(site);
  if (ComPtr<ISkinElement> selectAll = FindElement(kTrustSelectAllId)) selectAll->SetCheck(kUnchecked);
  SetEnabled(FindElement(kTrustRemoveId).Get(), true);
}

void CAntiTrackSettingDlg::AppendTrustedRow(const std::string& site) {
  ComPtr<ISkinElement> element = AddRow(trustList_.Get(), trustRowLayout_.Get(), kTrustRowHeight);
  if (!element) return;
  SetTextOf(element.Get(), kTrustRowTextId, WideFromAnsi(site));
  ComPtr<ISkinElement> check = FindDescendant(element.Get(), kTrustRowCheckId);
  if (check) check->SetCheck(kUnchecked);
  // trusted_ is kept in list order; a row that failed to build is not recorded.
  trusted_.push_back({site, std::move(element), std::move(check)});
}

void CAntiTrackSettingDlg::AddTrustedSite(const std::string& site) {
  // The store is written first. The new row goes to the end of the list, and the sorted order
  // returns when the tab is next filled.
  environment_.config->AddTrustedSites({site});
  AppendTrustedRow(site);
  // A new unticked row makes "all ticked" untrue.
  if (!trusted_.empty() && TickedCount() > 0) RefreshSelectAll();
}

size_t CAntiTrackSettingDlg::TickedCount() const {
  size_t ticked = 0;
  for (const TrustRowView& view : trusted_) {
    // A row without a checkbox never counts as ticked.
    if (view.check && view.check->GetCheck() == kChecked) ++ticked;
  }
  return ticked;
}

void CAntiTrackSettingDlg::OnSelectAll() {
  ComPtr<ISkinElement> selectAll = FindElement(kTrustSelectAllId);
  if (!selectAll) return;
  // With no rows the select-all box is forced back to unticked.
  if (trusted_.empty()) {
    selectAll->SetCheck(kUnchecked);
    return;
  }
  // The select-all box's current state is copied to every row's checkbox.
  const LONG state = selectAll->GetCheck();
  for (const TrustRowView& view : trusted_) {
    if (view.check) view.check->SetCheck(state);
  }
  UpdateRemoveButton();
}

void CAntiTrackSettingDlg::RefreshSelectAll() {
  ComPtr<ISkinElement> selectAll = FindElement(kTrustSelectAllId);
  if (!selectAll) return;
  const size_t ticked = TickedCount();
  // Example: 2 of 5 ticked gives indeterminate, 5 of 5 gives ticked, and 0 gives unticked.
  selectAll->SetCheck(ticked == 0 ? kUnchecked : ticked == trusted_.size() ? kChecked : kIndeterminate);
}

void CAntiTrackSettingDlg::UpdateRemoveButton() { SetEnabled(FindElement(kTrustRemoveId).Get(), TickedCount() > 0); }

void CAntiTrackSettingDlg::Remove() {
  if (TickedCount() == 0) {
    Warn(kNothingTickedText);
    return;
  }
  std::vector<std::string> sites;
  std::vector<TrustRowView> kept;
  // Splits the rows: ticked ones leave the list and their sites are collected, while the rest move
  // into `kept` in their order.
  for (TrustRowView& view : trusted_) {
    if (view.check && view.check->GetCheck() == kChecked) {
      sites.push_back(view.site);
      trustList_->RemoveRow(view.element.Get());
    } else {
      kept.push_back(std::move(view));
    }
  }
  // One store call covers all removed sites, so one change is broadcast.
  environment_.config->RemoveTrustedSites(sites);
  trusted_ = std::move(kept);
  UpdateRemoveButton();
  RefreshSelectAll();
}

void CAntiTrackSettingDlg::OpenAddDialog() {
  AddTrustUrlActions actions;
  // The list is read afresh at each confirm, so the duplicate check sees sites added earlier in
  // the same run of the dialog.
  actions.trustedSites = [this] { return environment_.config->GetTrustedSites(); };
  actions.add = [this](const std::string& site) { AddTrustedSite(site); };
  actions.ask = environment_.ask;
  // Runs nested and modal, with this dialog as owner. Its add goes through AddTrustedSite, so the
  // store and this list change together.
  CAddTrustUrlDlg dialog(uiRoot_.Get(), layoutFolder_, std::move(actions));
  dialog.DoModal(hwnd());
}

int CAntiTrackSettingDlg::Warn(const wchar_t* text) {
  // Returns -1 when no message-box callback is set.
  return environment_.ask ? environment_.ask(hwnd(), text, kProgramDisplayName, MB_OK | MB_ICONWARNING) : -1;
}

void CAntiTrackSettingDlg::Close() {
  // Disconnects event subscriptions first, then ends the modal run with IDCANCEL; the destructor
  // disconnects again.
  DisconnectAll();
  EndModal(IDCANCEL);
}

LONG __stdcall CAntiTrackSettingDlg::OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) {
  if (message == WM_NOTIFY) {
    const auto* notify = reinterpret_cast<const SkinNotify*>(lParam);
    // notify->item is passed on as the tab index, and SelectTab rejects values out of range.
    if (notify != nullptr && notify->code == kTabSelDone && tabs_) SelectTab(notify->item);
    return 0;
  }
  // Only plain command notifications, with a high word of 0, reach the switch.
  if (message != WM_COMMAND || HIWORD(wParam) != 0) return 0;
  switch (LOWORD(wParam)) {
    case kBrowserSwitchId:
      OnBrowserSwitch(source);
      break;
    case kAntiTrackCloseId:
      Close();
      break;
    case kTrustRemoveId:
      Remove();
      break;
    case kTrustAddId:
      OpenAddDialog();
      break;
    case kTrustSelectAllId:
      OnSelectAll();
      break;
    // A row's checkbox changed, so the select-all state and the remove button follow the new tick
    // count.
    case kTrustRowCheckId:
      RefreshSelectAll();
      UpdateRemoveButton();
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace velamen
