/*
 * Runs the modal file-privacy settings dialog over FilePrivacyEngine. ShowFilePrivacySettingDlg
 * loads the engine and its file-type names, then opens the dialog with a
 * FilePrivacySettingEnvironment. OnStart builds the layout and shows the log view. OnSiteEvent
 * routes navigation, add, remove and switch commands, plus log-row clicks, to the matching
 * handler. Each view's scroll list is filled lazily the first time it is shown, and the loaded_
 * flags record which lists are current. A change to the rules calls ReloadRulesView, which refills
 * the rules list at once and marks the other views stale.
 */
#include "fileprotect/FilePrivacySettingDlg.h"

#include "fileprotect/AddRuleRefusal.h"
#include "fileprotect/FileTypeText.h"
#include "fileprotect/PathPickers.h"
#include "ui/SkinnedMessageBox.h"
#include "ui/UiRoot.h"

namespace velamen {
namespace {

// Normal and selected icon keys of one navigation entry.
struct ViewLook {
  const wchar_t* icon;
  const wchar_t* selectedIcon;
};
// Indexed by FilePrivacyView, so the order here must match the enum: log, rules, trusted, blocked.
constexpr ViewLook kViewLooks[kFilePrivacyViewCount] = {
    {L"IDI_ICON_PROTECT_LOG_NORMAL", L"IDI_ICON_PROTECT_LOG_HOVER"},
    {L"IDI_ICON_PROTECT_RULES_NORMAL", L"IDI_ICON_PROTECT_RULES_HOVER"},
    {L"IDI_ICON_PROTECT_TRUST_NORMAL", L"IDI_ICON_PROTECT_TRUST_HOVER"},
    {L"IDI_ICON_PROTECT_STOP_NORMAL", L"IDI_ICON_PROTECT_STOP_HOVER"},
};
constexpr wchar_t kEntryStyle[] = L"privacy_setting_item";
constexpr wchar_t kSelectedEntryStyle[] = L"privacy_setting_select_item";

constexpr wchar_t kBlockedFormatKey[] = L"IDS_FILEPROTECT_LOG_FORBIDDEN";
constexpr wchar_t kLetThroughFormatKey[] = L"IDS_FILEPROTECT_LOG_AGREE";

constexpr UINT kWarning = MB_ICONWARNING;  // 0x30: every box of the dialog
// Warning icon with OK and Cancel; callers go ahead only on IDOK.
constexpr UINT kQuestion = MB_ICONWARNING | MB_OKCANCEL;

constexpr wchar_t kAddFailed[] = L"添加失败！";
constexpr wchar_t kAlreadyThere[] = L"添加失败！要添加的规则已经存在！";
constexpr wchar_t kRemoveRuleQuestion[] = L"移除后将不再保护该文档，确定要删除该规则吗？";
constexpr wchar_t kSwitchFailed[] = L"操作失败！请尝试重启后使用。";
constexpr wchar_t kNothingToRemove[] = L"没有要移除的项目！";
constexpr wchar_t kNothingTicked[] = L"请选择要移除的项目！";
constexpr wchar_t kRemoveTrustedQuestion[] = L"移除后将不再信任相应的程序，确定要移除吗？";
constexpr wchar_t kRemoveBlockedQuestion[] = L"移除后将不再阻止相应的程序，确定要移除吗？";

constexpr wchar_t kDefaultIcon[] = L"IDI_DEFAULT_ICON";
constexpr wchar_t kSwitchOn[] = L"IDI_BTN_ON";
constexpr wchar_t kSwitchOff[] = L"IDI_BTN_OFF";
constexpr wchar_t kCheckBoxImage[] = L"IDR_CHECKBOX_BUTTON";
constexpr wchar_t kNameStyle[] = L"privacy_item_name14";
constexpr wchar_t kTextStyle[] = L"privacy_item_desc12";
constexpr wchar_t kDetailStyle[] = L"scan_detail_extra";
constexpr wchar_t kLinkStyle[] = L"privacy_link_text12";

// Rows, in units.
constexpr LONG kRowGroup = 0;
// Collapsed rows hide the two detail lines, which start at y = 56.
constexpr LONG kLogRowHeight = 58;
// The two 18-high detail lines sit at 56 and 76 and end at 94, so 100 leaves a small bottom
// margin.
constexpr LONG kExpandedLogRowHeight = 100;
constexpr LONG kRuleRowHeight = 60;
constexpr LONG kProgramRowHeight = 60;
constexpr LONG kPadding = 16;
constexpr LONG kIconSize = 32;
// Anchor sets: fixed to the top left, stretched across with the list, or pinned to the top right.
constexpr DWORD kLeftTop = kAnchorLeft | kAnchorTop;
constexpr DWORD kStretch = kAnchorLeft | kAnchorTop | kAnchorRight;
constexpr DWORD kRightTop = kAnchorRight | kAnchorTop;

// Returns an empty pointer when there is no parent or the child cannot be created, so every caller
// tests the result before styling it.
ComPtr<ISkinElement> AddChild(ISkinElement* parent, const wchar_t* kind, LONG id, LONG x, LONG y, LONG width,
                              LONG height, DWORD anchors) {
  ComPtr<ISkinElement> child;
  if (parent == nullptr || FAILED(parent->CreateChild(kind, id, child.Put()))) return child;
  child->SetRect(x, y, width, height, anchors);
  return child;
}

// A label showing `text` as it stands: paths are never skin keys or markup.
ComPtr<ISkinElement> AddText(ISkinElement* parent, LONG id, const std::wstring& text, const wchar_t* style, LONG x,
                             LONG y, LONG width, LONG height, DWORD anchors) {
  ComPtr<ISkinElement> label = AddChild(parent, L"label", id, x, y, width, height, anchors);
  if (!label) return label;
  label->SetAttribute(L"markup", L"0");
  label->SetTextStyle(style);
  label->SetText(text.c_str());
  return label;
}

// The list's result is not checked; a failed add leaves `row` empty, and the fill loops skip that
// record.
ComPtr<ISkinElement> AddRow(IScrollList* list, LONG height) {
  ComPtr<ISkinElement> row;
  list->AddRow(kRowGroup, height, row.Put());
  return row;
}

// Gives an empty string when the process has no UI root or the skin lacks the key.
std::wstring SkinString(const wchar_t* key) {
  const ComPtr<ISkinRoot> root = ProcessUiRoot();
  const wchar_t* text = root ? root->GetString(key) : nullptr;
  return text != nullptr ? text : L"";
}

// GetWindowsDirectoryW returns the length without the terminator on success, or the size it needs
// when the buffer is too small. A length above MAX_PATH therefore means the path did not fit, and
// an empty string is returned.
std::wstring SystemWindowsFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const UINT length = ::GetWindowsDirectoryW(folder, MAX_PATH + 1);
  return length > 0 && length <= MAX_PATH ? folder : L"";
}

}  // namespace

// The Windows folder is read once, here. The log formats stay a lambda, so the skin strings are
// read each time the log fills.
FilePrivacySettingEnvironment ProgramFilePrivacySettingEnvironment() {
  return {
      &FilePrivacyEngine::Instance(),
      &ShowSkinnedMessageBox,
      &PickFolder,
      &PickFile,
      SystemWindowsFolder(),
      [] { return LogDescriptionFormats{SkinString(kBlockedFormatKey), SkinString(kLetThroughFormatKey)}; },
  };
}

// The engine is loaded before the dialog exists. File types are read only while the map is empty,
// so later openings reuse it.
INT_PTR ShowFilePrivacySettingDlg(HWND owner) {
  FilePrivacyEngine& engine = FilePrivacyEngine::Instance();
  engine.Load();
  // The type names come with the rule file; read them once for the rows.
  if (engine.fileTypes().empty()) engine.LoadFileTypes();
  CFilePrivacySettingDlg dialog(ProgramFilePrivacySettingEnvironment());
  return dialog.DoModal(owner);
}

// A false result means the dialog could not be built; the header gives 0 as the result in that
// case.
bool CFilePrivacySettingDlg::OnStart() {
  if (environment_.engine == nullptr || !BuildFromLayoutFolder(hwnd(), kFilePrivacySettingLayout)) return false;
  // Every command of the dialog, the rows' included, names its source.
  if (!Listen(SiteRoot(), this)) return false;
  // The plug-in adds blocked programs while the program runs: each opening
  // starts from its rules as they are now, the views then share the cache.
  std::vector<ProtectRule> current;
  // Passing true here asks for a fresh read. Each later fill of a view calls GetRules(false, ...).
  environment_.engine->GetRules(true, &current);
  // currentView_ starts at -1 and no view is loaded yet, so this both styles the navigation and
  // fills the log list.
  ShowView(kLogView);
  return true;
}

// Listening stops before the modal loop ends, so no site event reaches a dialog that is closing.
void CFilePrivacySettingDlg::Finish() {
  DisconnectAll();
  EndModal(IDCANCEL);
}

LONG __stdcall CFilePrivacySettingDlg::OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) {
  if (message == WM_NOTIFY) {
    const auto* notify = reinterpret_cast<const SkinNotify*>(lParam);
    // The log list is found by its id, 0x7150 + kLogView. Only clicks from that element toggle
    // rows.
    const ComPtr<ISkinElement> logList = FindElement(kSettingListFirstId + kLogView);
    // A click on a log row shows or hides its two detail lines.
    if (notify != nullptr && notify->code == kListRowClick && logList && notify->from == logList.Get() &&
        notify->item >= 0) {
      ToggleLogRow(static_cast<size_t>(notify->item));
    }
    return 0;
  }
  // Only commands with notification code 0 (plain clicks) are handled; every other command is
  // ignored.
  if (message != WM_COMMAND || HIWORD(wParam) != 0) return 0;
  const LONG id = LOWORD(wParam);
  // Navigation ids map straight to views: for example, 0x7112 - 0x7110 = 2, which is kTrustedView.
  if (id >= kSettingNavFirstId && id < kSettingNavFirstId + kFilePrivacyViewCount) {
    ShowView(id - kSettingNavFirstId);
  } else if (id == kSettingCloseId) {
    Finish();
  } else if (id == kSettingAddFolderId) {
    AddFolder();
  } else if (id == kSettingAddFileId) {
    AddFile();
  } else if (id == kSettingRemoveTrustedId) {
    RemoveTickedPrograms(kTrustedView);
  } else if (id == kSettingRemoveBlockedId) {
    RemoveTickedPrograms(kBlockedView);
  } else if (id == kRuleSwitchId || id == kRuleRemoveId) {
    for (RuleRow& row : ruleRows_) {
      if (row.switchButton.Get() == source) {
        SwitchRule(row);
        break;
      }
      if (row.removeButton.Get() == source) {
        // The break matters: the reload clears and refills ruleRows_, so `row` would no longer
        // refer to a live element.
        RemoveRule(row);  // reloads the rows
        break;
      }
    }
  }
  return 0;
}

void CFilePrivacySettingDlg::ShowView(int view) {
  // All entries are restyled, not just the old and new ones, so the look also comes out right on
  // the first call.
  for (int other = 0; other < kFilePrivacyViewCount; ++other) {
    const bool selected = other == view;
    ShowElement(kSettingViewFirstId + other, selected);
    if (ComPtr<ISkinElement> entry = FindElement(kSettingNavFirstId + other)) {
      // Selecting adds kSkinStyleSelected; every other entry has it removed.
      entry->ModifyStyle(selected ? kSkinStyleSelected : 0, selected ? 0 : kSkinStyleSelected);
      entry->Invalidate();
    }
    if (ComPtr<ISkinElement> icon = FindElement(kSettingNavIconFirstId + other)) {
      icon->SetImage(selected ? kViewLooks[other].selectedIcon : kViewLooks[other].icon);
    }
    if (ComPtr<ISkinElement> label = FindElement(kSettingNavLabelFirstId + other)) {
      label->SetTextStyle(selected ? kSelectedEntryStyle : kEntryStyle);
    }
  }
  currentView_ = view;
  // A view fills once and keeps its rows until a rule change clears its loaded_ flag.
  if (!loaded_[view]) {
    FillView(view);
    loaded_[view] = true;
  }
}

ComPtr<IScrollList> CFilePrivacySettingDlg::List(int view) const {
  return FindControl<IScrollList>(kSettingListFirstId + view, IID_IScrollList);
}

// Gives 0 when the list element is missing.
LONG CFilePrivacySettingDlg::ListWidth(int view) const {
  RECT rect{};
  if (ComPtr<ISkinElement> list = FindElement(kSettingListFirstId + view)) list->GetRect(&rect);
  return rect.right - rect.left;
}

void CFilePrivacySettingDlg::FillView(int view) {
  const ComPtr<IScrollList> list = List(view);
  if (!list) return;
  // Old rows are cleared first, so a refill never duplicates rows.
  list->Clear();
  if (view == kLogView) {
    FillLog(list.Get());
  } else if (view == kRulesView) {
    FillRules(list.Get());
  } else {
    FillPrograms(view, list.Get());
  }
}

void CFilePrivacySettingDlg::FillLog(IScrollList* list) {
  // logRows_ is rebuilt in the same order as the list rows, because ToggleLogRow looks rows up by
  // the clicked item's index.
  logRows_.clear();
  std::vector<AccessLogRecord> records;
  environment_.engine->ReadLog(&records);
  // The newest record ends up as row 0.
  SortNewestFirst(records);
  // Without a format source, the empty default formats are used.
  const LogDescriptionFormats formats = environment_.logFormats ? environment_.logFormats() : LogDescriptionFormats{};
  const LONG width = ListWidth(kLogView);
  // For example, a 600-wide list gives textWidth 568. The title is then 388 wide, and the time
  // block spans 414 to 584.
  const LONG textWidth = width - 2 * kPadding;
  for (const AccessLogRecord& record : records) {
    const LogRow texts = FormatLogRow(record, formats);
    const ComPtr<ISkinElement> row = AddRow(list, kLogRowHeight);
    if (!row) continue;
    // The title is narrowed by 180, leaving room for the 170-wide, right-anchored time block and a
    // gap.
    AddText(row.Get(), kLogTitleId, texts.title, kNameStyle, kPadding, 8, textWidth - 180, 22, kStretch);
    if (auto time = AddText(row.Get(), kLogTimeId, texts.time, kTextStyle, width - kPadding - 170, 8, 170, 22,
                            kRightTop)) {
      time->SetAttribute(L"align", L"right");
    }
    AddText(row.Get(), kLogDescriptionId, texts.description, kTextStyle, kPadding, 32, textWidth, 20, kStretch);
    LogRowView view{row, {}};
    view.details[0] = AddText(row.Get(), kLogDetailId, texts.programLine, kDetailStyle, kPadding, 56, textWidth, 18,
                              kStretch);
    view.details[1] = AddText(row.Get(), kLogDetailId, texts.fileLine, kDetailStyle, kPadding, 76, textWidth, 18,
                              kStretch);
    for (const ComPtr<ISkinElement>& detail : view.details) {
      // Removing the visible style hides both detail lines, so every log row starts collapsed.
      if (detail) detail->ModifyStyle(0, kSkinStyleVisible);
    }
    logRows_.push_back(std::move(view));
  }
}

// Out-of-range indexes and rows that were never created are ignored.
void CFilePrivacySettingDlg::ToggleLogRow(size_t index) {
  if (index >= logRows_.size() || !logRows_[index].row) return;
  LogRowView& view = logRows_[index];
  view.expanded = !view.expanded;
  for (const ComPtr<ISkinElement>& detail : view.details) {
    if (detail) detail->ModifyStyle(view.expanded ? kSkinStyleVisible : 0, view.expanded ? 0 : kSkinStyleVisible);
  }
  // Resizing the row between 58 and 100 lets the list make room for the revealed detail lines.
  view.row->SetRect(0, 0, 0, view.expanded ? kExpandedLogRowHeight : kLogRowHeight, kLeftTop);
  view.row->Invalidate();
}

void CFilePrivacySettingDlg::FillRules(IScrollList* list) {
  ruleRows_.clear();
  std::vector<ProtectRule> rules;
  environment_.engine->GetRules(false, &rules);
  const LONG width = ListWidth(kRulesView);
  const LONG textLeft = kPadding + kIconSize + 12;
  // For a 600-wide list, the switch starts at 460 and the remove link at 520. Texts run from 60
  // and are 388 wide, ending 12 short of the switch.
  const LONG switchLeft = width - 140;
  for (ProtectRule& rule : rules) {
    const ComPtr<ISkinElement> row = AddRow(list, kRuleRowHeight);
    if (!row) continue;
    if (auto icon = AddChild(row.Get(), L"image", 0, kPadding, 14, kIconSize, kIconSize, kLeftTop)) {
      icon->SetImage(kDefaultIcon);
    }
    AddText(row.Get(), kRowPathId, rule.path, kNameStyle, textLeft, 9, switchLeft - textLeft - 12, 22, kStretch);
    AddText(row.Get(), kRowTypeId, TypeText(rule.path), kTextStyle, textLeft, 32, switchLeft - textLeft - 12, 18,
            kStretch);
    RuleRow ruleRow;
    ruleRow.switchButton = AddChild(row.Get(), L"button", kRuleSwitchId, switchLeft, 18, 44, 24, kRightTop);
    if (ruleRow.switchButton) {
      // The switch images are strips of normal, hover, pressed and disabled.
      ruleRow.switchButton->SetAttribute(L"frames", L"4");
      // The image follows the rule's enabled flag; SwitchRule keeps it in step afterwards.
      ruleRow.switchButton->SetImage(rule.enabled ? kSwitchOn : kSwitchOff);
    }
    ruleRow.removeButton = AddChild(row.Get(), L"button", kRuleRemoveId, width - 80, 15, 60, 30, kRightTop);
    if (ruleRow.removeButton) {
      ruleRow.removeButton->SetTextStyle(kLinkStyle);
      ruleRow.removeButton->SetText(L"删除");
    }
    // The rule is moved only after its path has been used for the row's texts.
    ruleRow.rule = std::move(rule);
    ruleRows_.push_back(std::move(ruleRow));
  }
}

void CFilePrivacySettingDlg::FillPrograms(int view, IScrollList* list) {
  // Slot 0 holds the trusted view's rows and slot 1 the blocked view's.
  std::vector<ProgramRow>& rows = programRows_[view == kTrustedView ? 0 : 1];
  rows.clear();
  std::vector<ProtectRule> rules;
  environment_.engine->GetRules(false, &rules);
  const LONG width = ListWidth(view);
  // 16 + 16 + 12 + 32 + 12 = 88: past the padding, the 16-wide checkbox, a gap, the icon at 44 and
  // another gap.
  const LONG textLeft = kPadding + 16 + 12 + kIconSize + 12;
  for (const ProtectRule& rule : rules) {
    // Each entry of each rule gets its own row; for example, a rule that trusts two programs adds
    // two rows to the trusted view.
    for (const ProtectRuleEntry& entry : view == kTrustedView ? rule.trusted : rule.blocked) {
      const ComPtr<ISkinElement> row = AddRow(list, kProgramRowHeight);
      if (!row) continue;
      ProgramRow programRow;
      programRow.entry = entry;
      programRow.check = AddChild(row.Get(), L"checkbox", kProgramCheckId, kPadding, 22, 16, 16, kLeftTop);
      if (programRow.check) {
        programRow.check->SetImage(kCheckBoxImage);
        programRow.check->SetAttribute(L"autotoggle", L"1");
      }
      if (auto icon = AddChild(row.Get(), L"image", 0, kPadding + 28, 14, kIconSize, kIconSize, kLeftTop)) {
        icon->SetImage(kDefaultIcon);
      }
      AddText(row.Get(), kRowPathId, entry.path, kNameStyle, textLeft, 9, width - textLeft - kPadding, 22, kStretch);
      // The second line shows the protected path with its type name in full-width parentheses.
      AddText(row.Get(), kRowTypeId, rule.path + L"（" + TypeText(rule.path) + L"）", kTextStyle, textLeft, 32,
              width - textLeft - kPadding, 18, kStretch);
      rows.push_back(std::move(programRow));
    }
  }
}

// KindOfPath checks the disk at fill time, so a path that no longer exists counts as a file and is
// named by its extension.
std::wstring CFilePrivacySettingDlg::TypeText(const std::wstring& path) const {
  return FileTypeText(path, KindOfPath(path), environment_.engine->fileTypes());
}

int CFilePrivacySettingDlg::Ask(const wchar_t* text, UINT buttons) {
  // Without a message-box function the answer is IDCANCEL, so every confirmation counts as
  // declined.
  return environment_.ask ? environment_.ask(hwnd(), text, kFilePrivacyCaption, buttons) : IDCANCEL;
}

void CFilePrivacySettingDlg::AddFolder() {
  const std::optional<std::wstring> picked = environment_.pickFolder ? environment_.pickFolder(hwnd()) : std::nullopt;
  if (!picked) return;
  // A non-empty refusal is the message shown to the user; nothing is added in that case.
  const std::wstring refusal =
      FolderRefusal(*picked, ::GetFileAttributesW(picked->c_str()), environment_.windowsFolder);
  if (!refusal.empty()) {
    Ask(refusal.c_str(), kWarning);
    return;
  }
  std::wstring folder = *picked;
  // One trailing backslash is dropped, so "D:\Docs\" is stored as "D:\Docs".
  if (folder.back() == L'\\') folder.pop_back();
  AddProtectedPath(folder);
}

void CFilePrivacySettingDlg::AddFile() {
  const std::optional<std::wstring> picked = environment_.pickFile ? environment_.pickFile(hwnd()) : std::nullopt;
  if (!picked) return;
  const std::wstring refusal = FileRefusal(*picked, ::GetFileAttributesW(picked->c_str()));
  if (!refusal.empty()) {
    Ask(refusal.c_str(), kWarning);
    return;
  }
  AddProtectedPath(*picked);
}

void CFilePrivacySettingDlg::AddProtectedPath(const std::wstring& path) {
  // The rule is added with no program, as a user rule with an empty name. The alreadyPresent flag
  // is tested before id, because a duplicate must get its own message rather than the generic
  // failure.
  const RuleAddition addition = environment_.engine->AddRule(path, nullptr, fileprivacy::kUserRule, L"");
  if (addition.alreadyPresent) {
    Ask(kAlreadyThere, kWarning);
  } else if (addition.id == 0) {
    Ask(kAddFailed, kWarning);
  } else {
    ReloadRulesView();
  }
}

void CFilePrivacySettingDlg::ReloadRulesView() {
  // The other views show the same rules: they fill again when next shown.
  loaded_.fill(false);
  loaded_[kRulesView] = true;
  FillView(kRulesView);
}

void CFilePrivacySettingDlg::RemoveRule(const RuleRow& row) {
  // `row` lives in ruleRows_, which ReloadRulesView clears, so the id is copied out first.
  const DWORD id = row.rule.id;
  if (Ask(kRemoveRuleQuestion, kQuestion) != IDOK) return;
  // This is the whole-rule call with an empty path; RemoveTickedPrograms passes an entry's number
  // and path instead.
  environment_.engine->RemoveRuleOrEntry(id, L"");
  ReloadRulesView();
}

void CFilePrivacySettingDlg::SwitchRule(RuleRow& row) {
  // The rule's current state picks the call: an enabled rule is disabled, a disabled one enabled.
  const bool switched = row.rule.enabled ? environment_.engine->DisableRule(row.rule.id)
                                         : environment_.engine->EnableRule(row.rule.id);
  if (!switched) {
    Ask(kSwitchFailed, kWarning);
    return;
  }
  // The flag and image change only after the engine accepts. There is no reload, so the other
  // views keep their rows.
  row.rule.enabled = !row.rule.enabled;
  if (row.switchButton) row.switchButton->SetImage(row.rule.enabled ? kSwitchOn : kSwitchOff);
}

void CFilePrivacySettingDlg::RemoveTickedPrograms(int view) {
  const std::vector<ProgramRow>& rows = programRows_[view == kTrustedView ? 0 : 1];
  // Two distinct cases: the view has no programs at all, or it has some but none is ticked.
  if (rows.empty()) {
    Ask(kNothingToRemove, kWarning);
    return;
  }
  // Entries are copied out before any removal, so the refill at the end cannot change what is
  // removed.
  std::vector<ProtectRuleEntry> ticked;
  for (const ProgramRow& row : rows) {
    if (row.check && row.check->GetCheck() == kChecked) ticked.push_back(row.entry);
  }
  if (ticked.empty()) {
    Ask(kNothingTicked, kWarning);
    return;
  }
  if (Ask(view == kTrustedView ? kRemoveTrustedQuestion : kRemoveBlockedQuestion, kQuestion) != IDOK) return;
  for (const ProtectRuleEntry& entry : ticked) environment_.engine->RemoveRuleOrEntry(entry.number, entry.path);
  // Only this view refills; its rows are rebuilt from the engine's rules.
  FillView(view);
}

}  // namespace velamen
