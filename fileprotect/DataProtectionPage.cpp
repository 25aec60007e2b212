/*
 * Hosts the data-protection page: it builds one CDataProtectItem per shown protection, routes
 * clicks to them, and keeps the page title in line with how many protections are on. The shared
 * states, message box, usage reports and both settings dialogs are reached only through the
 * environment, which ProgramDataProtectionPageEnvironment wires to the program's own instances.
 * Items call back into the page through IDataProtectItemCallback, and after a settings dialog or
 * open-all the page refreshes its title and every item.
 */
#include "fileprotect/DataProtectionPage.h"

#include "antitrack/AntiTrackSettingDlg.h"
#include "fileprotect/FilePrivacyEngine.h"
#include "fileprotect/FilePrivacySettingDlg.h"
#include "fileprotect/ProtectRule.h"
#include "suitelink/SuitePaths.h"
#include "suitelink/UsageReporter.h"
#include "ui/ElementLookup.h"
#include "ui/SkinnedMessageBox.h"

namespace velamen {
namespace {

constexpr wchar_t kShownReport[] = L"tab_data";
constexpr wchar_t kStatisticsReport[] = L"tab_data_data";
constexpr wchar_t kOpenAllReport[] = L"click_data_open";

constexpr wchar_t kRowLayout[] = L"\\DataProtectItem.xml";
constexpr LONG kRowGroup = 0;
constexpr LONG kRowHeight = 80;

}  // namespace

DataProtectionPageEnvironment ProgramDataProtectionPageEnvironment(ISkinRoot* uiRoot, const std::wstring& layoutFolder) {
  DataProtectionPageEnvironment environment;
  environment.states = &DataProtectionStates::Instance();
  environment.ask = &ShowSkinnedMessageBox;
  // Reports without a detail use the one-argument form.
  environment.report = [](const std::wstring& value, const std::wstring* detail) {
    if (detail != nullptr) QueueUsageReport(value, *detail);
    else QueueUsageReport(value);
  };
  // The root is held in a ComPtr for as long as the lambda lives; the dialog runs modally, so the
  // caller resumes only after it closes.
  environment.openAntiTrackSettings = [root = ComPtr<ISkinRoot>(uiRoot), layoutFolder](HWND owner) {
    CAntiTrackSettingDlg dialog(root.Get(), layoutFolder, ProgramAntiTrackDialogEnvironment());
    dialog.DoModal(owner);
  };
  environment.openFilePrivacySettings = [](HWND owner) {
    // The plug-in changes its rules while the program runs (it adds blocked
    // programs): the dialog starts from them as they are now.
    std::vector<ProtectRule> rules;
    FilePrivacyEngine::Instance().GetRules(true, &rules);
    ShowFilePrivacySettingDlg(owner);
  };
  return environment;
}

CDataProtectionPage::CDataProtectionPage(ISkinRoot* uiRoot, HBITMAP tabIcon, std::wstring layoutFolder,
                                         DataProtectionPageEnvironment environment)
    : CLayoutPage(uiRoot, tabIcon, std::move(layoutFolder)), uiRoot_(uiRoot), environment_(std::move(environment)) {}

int CDataProtectionPage::OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void* reserved) {
  // Nothing is looked up or bound when the base layout failed.
  if (CLayoutPage::OnCreatePage(uiRoot, content, reserved) == 0) return 0;
  titleText_ = FindDescendant(content, kDataProtectTitleTextId);
  titleIcon_ = FindDescendant(content, kDataProtectTitleIconId);
  Listen(content, this);
  ComPtr<IScrollList> list;
  if (ComPtr<ISkinElement> element = FindDescendant(content, kDataProtectListId)) {
    element->QueryInterface(IID_IScrollList, list.PutVoid());
  }
  ComPtr<ILayoutDocument> rowLayout;
  // The row layout is dropped if it cannot be read, and stays null if it cannot be created.
  if (uiRoot_ && SUCCEEDED(uiRoot_->CreateObject(CLSID_LayoutDocument, IID_ILayoutDocument, rowLayout.PutVoid())) &&
      rowLayout && FAILED(rowLayout->LoadFile((layoutFolder() + kRowLayout).c_str()))) {
    rowLayout = {};
  }
  for (const DataProtectRow& row : DataProtectRows()) {
    // Hidden protections get no item at all.
    if (!environment_.states->IsShown(row.kind)) continue;
    IDataProtectItemCallback& callback = *this;
    auto item = std::make_unique<CDataProtectItem>(row, *environment_.states, uiRoot_.Get(), callback);
    ComPtr<ISkinElement> element;
    // The item is kept even when its element cannot be made, so Refresh and the title still cover
    // it; it just stays unbound.
    if (list && rowLayout && SUCCEEDED(list->AddRow(kRowGroup, kRowHeight, element.Put())) && element &&
        SUCCEEDED(rowLayout->BuildInto(element.Get()))) {
      item->Bind(element.Get());
    }
    items_.push_back(std::move(item));
  }
  RefreshTitle();
  ReportStatistics();
  return 1;
}

void CDataProtectionPage::ReportStatistics() {
  if (!environment_.report) return;
  DataProtectionStates& states = *environment_.states;
  // Counts of 3, 0 and 12 give "track:3|pw:0|protect:12".
  const std::wstring detail = L"track:" + std::to_wstring(states.Count(kWebAntiTrack)) +
                             L"|pw:" + std::to_wstring(states.Count(kAccountProtect)) +
                             L"|protect:" + std::to_wstring(states.Count(kFileProtect));
  environment_.report(kStatisticsReport, &detail);
}

void CDataProtectionPage::OnShow() {
  if (environment_.report) environment_.report(kShownReport, nullptr);
}

void CDataProtectionPage::Refresh() {
  // Before the page is created there are no elements to update.
  if (!IsCreated()) return;
  RefreshTitle();
  for (const auto& item : items_) item->Refresh();
}

LONG __stdcall CDataProtectionPage::OnSiteEvent(UINT message, WPARAM wParam, LPARAM, ISkinElement* source) {
  // Only WM_COMMAND with a zero notification code in the high word counts as a click.
  if (message != WM_COMMAND || HIWORD(wParam) != 0) return 0;
  const UINT id = LOWORD(wParam);
  if (id == kDataProtectOpenAllCommand) {
    OpenAll();
    return 0;
  }
  // Every row shares the same ids, so the source element picks the row, and the first match ends
  // the search.
  for (const auto& item : items_) {
    if (id == kDataProtectSwitchId && item->IsSwitch(source)) {
      item->OnSwitchClicked();
      break;
    }
    if (id == kDataProtectSettingsId && item->IsSettingsLink(source)) {
      item->OnSettingsClicked();
      break;
    }
  }
  return 0;
}

void CDataProtectionPage::OpenAll() {
  if (environment_.report) environment_.report(kOpenAllReport, nullptr);
  // Any protection may change, so the whole page refreshes, not one row.
  environment_.states->OpenAll();
  Refresh();
}

void CDataProtectionPage::RefreshTitle() {
  // The title comes from how many shown protections are on.
  const DataProtectTitle title =
      DataProtectTitleFor(environment_.states->OnCount(), environment_.states->ShownCount());
  if (titleText_) titleText_->SetText(title.textKey);
  if (titleIcon_) titleIcon_->SetImage(title.iconKey);
}

int CDataProtectionPage::ShowMessage(const wchar_t* text, UINT type) {
  // -1 when no message box is wired.
  return environment_.ask ? environment_.ask(OwnerWindow(), text, kProgramDisplayName, type) : -1;
}

// Only the title, since the switched row has already refreshed itself.
void CDataProtectionPage::OnItemSwitched(DataProtectKind) { RefreshTitle(); }

void CDataProtectionPage::OpenAntiTrackSettings() {
  if (environment_.openAntiTrackSettings) environment_.openAntiTrackSettings(OwnerWindow());
  // The dialog may have changed the states, so the title and rows are redrawn once the call
  // returns.
  Refresh();
}

void CDataProtectionPage::OpenFilePrivacySettings() {
  if (environment_.openFilePrivacySettings) environment_.openFilePrivacySettings(OwnerWindow());
  Refresh();
}

HWND CDataProtectionPage::OwnerWindow() {
  const ComPtr<ISkinElement> content = ComPtr<ISkinElement>::Attach(GetContentElement());
  // Null while there is no content element.
  return content ? content->GetHostWindow() : nullptr;
}

}  // namespace velamen
