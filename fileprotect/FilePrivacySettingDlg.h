#pragma once
// The file privacy settings dialog (隐私文件保护): the protection log, the
// protected folders and files with their switches, and the programs the
// rules trust or have blocked. Every view fills its list from
// FilePrivacyEngine the first time it is shown and keeps it until a change
// makes it stale; the dialog keeps nothing of its own beyond its rows.
//
// Threads: UI thread only; the dialog runs modally over its owner.

#include <windows.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fileprotect/FilePrivacyEngine.h"
#include "ui/SiteEventSink.h"
#include "ui/SiteUIBase.h"
#include "ui/SkinModalDialog.h"

namespace velamen {

// Opens the dialog modally over `owner` on the process's engine (loading
// its plug-in when it is not loaded yet). The dialog's result: IDCANCEL once
// closed, 0 when it could not be built.
INT_PTR ShowFilePrivacySettingDlg(HWND owner);

inline constexpr wchar_t kFilePrivacySettingLayout[] = L"\\FilePrivacySettingDlg.xml";

// Views, in the order of the navigation entries.
enum FilePrivacyView : int { kLogView = 0, kRulesView = 1, kTrustedView = 2, kBlockedView = 3 };
inline constexpr int kFilePrivacyViewCount = 4;

// Ids in "FilePrivacySettingDlg.xml".
inline constexpr LONG kSettingCloseId = 0x7102;
inline constexpr LONG kSettingNavFirstId = 0x7110;       // + view
inline constexpr LONG kSettingNavIconFirstId = 0x7120;   // + view
inline constexpr LONG kSettingNavLabelFirstId = 0x7130;  // + view
inline constexpr LONG kSettingViewFirstId = 0x7140;      // + view
inline constexpr LONG kSettingListFirstId = 0x7150;      // + view
inline constexpr LONG kSettingAddFolderId = 0x7160;
inline constexpr LONG kSettingAddFileId = 0x7161;
inline constexpr LONG kSettingRemoveTrustedId = 0x7162;
inline constexpr LONG kSettingRemoveBlockedId = 0x7163;
// Controls of the rows the dialog makes.
inline constexpr LONG kRuleSwitchId = 0x7170;
inline constexpr LONG kRuleRemoveId = 0x7171;
inline constexpr LONG kProgramCheckId = 0x7172;
inline constexpr LONG kRowPathId = 0x7173;  // the protected path (rule rows) or the program (program rows)
inline constexpr LONG kRowTypeId = 0x7174;  // the protected path's type (and path, on program rows)
inline constexpr LONG kLogTitleId = 0x7175;
inline constexpr LONG kLogTimeId = 0x7176;
inline constexpr LONG kLogDescriptionId = 0x7177;
inline constexpr LONG kLogDetailId = 0x7178;

inline constexpr wchar_t kFilePrivacyCaption[] = L"隐私文件保护";

// What the dialog touches outside its own window.
struct FilePrivacySettingEnvironment {
  FilePrivacyEngine* engine = nullptr;  // not owned; outlives the dialog
  // The skinned message box over `owner`; its answer (IDOK for the first button).
  std::function<int(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)> ask;
  // The folder or file the user picks over `owner`; nothing when cancelled.
  std::function<std::optional<std::wstring>(HWND owner)> pickFolder;
  std::function<std::optional<std::wstring>(HWND owner)> pickFile;
  std::wstring windowsFolder;
  // The two description formats of the log (skin strings).
  std::function<LogDescriptionFormats()> logFormats;
};

// The process's engine, the program's message box, the system's pickers,
// the Windows folder and the skin's strings.
FilePrivacySettingEnvironment ProgramFilePrivacySettingEnvironment();

// CSiteUIBase comes last so that its connections go while the sink they
// point at is still whole.
class CFilePrivacySettingDlg final : public SkinModalDialog, private SiteEventSink, public CSiteUIBase {
 public:
  explicit CFilePrivacySettingDlg(FilePrivacySettingEnvironment environment)
      : environment_(std::move(environment)) {}

  INT_PTR DoModal(HWND owner) { return RunModal(owner, kFilePrivacyCaption); }

  LONG __stdcall OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) override;

  int currentView() const { return currentView_; }

 protected:
  bool OnStart() override;
  void OnCancel() override { Finish(); }

 private:
  struct RuleRow {
    ProtectRule rule;
    ComPtr<ISkinElement> switchButton;
    ComPtr<ISkinElement> removeButton;
  };
  struct ProgramRow {
    ProtectRuleEntry entry;
    ComPtr<ISkinElement> check;
  };
  struct LogRowView {
    ComPtr<ISkinElement> row;
    std::array<ComPtr<ISkinElement>, 2> details;  // program and file lines, shown when expanded
    bool expanded = false;
  };

  void Finish();
  void ShowView(int view);
  void FillView(int view);
  void FillLog(IScrollList* list);
  void ToggleLogRow(size_t index);
  void FillRules(IScrollList* list);
  void FillPrograms(int view, IScrollList* list);
  ComPtr<IScrollList> List(int view) const;
  LONG ListWidth(int view) const;

  void AddFolder();
  void AddFile();
  void AddProtectedPath(const std::wstring& path);
  void ReloadRulesView();
  void RemoveRule(const RuleRow& row);
  void SwitchRule(RuleRow& row);
  void RemoveTickedPrograms(int view);
  int Ask(const wchar_t* text, UINT buttons);
  std::wstring TypeText(const std::wstring& path) const;

  FilePrivacySettingEnvironment environment_;
  int currentView_ = -1;
  std::array<bool, kFilePrivacyViewCount> loaded_{};
  std::vector<LogRowView> logRows_;
  std::vector<RuleRow> ruleRows_;
  std::array<std::vector<ProgramRow>, 2> programRows_;  // trusted, blocked
};

}  // namespace velamen
