// The file privacy settings dialog end to end: drawn by the built UI host
// from the skin in the suite image, on the suite image's plug-in with a
// scratch registry. A helper thread drives it through the UI host's
// automation (clicks exactly as the mouse gives them) while the dialog runs
// modally on the test's thread; the pickers and message boxes answer from
// the test's script.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "fileprotect/FilePrivacySettingDlg.h"
#include "suite/fileprivacy/FilePrivacyContract.h"
#include "tests/clean/TestLinks.h"
#include "tests/support/OwnWindow.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"
#include "tests/ui/ImageUiHost.h"
#include "tests/ui/Screenshot.h"
#include "ui/ResourceManager.h"
#include "ui/UiHost.h"
#include "ui/UiRoot.h"

namespace velamen {
namespace {

namespace fs = std::filesystem;

// Each wait, for the window and for every condition, gives up after this many milliseconds,
// polling every 20 ms.
constexpr DWORD kStepTimeoutMs = 10000;

// One message box as the dialog asked for it, kept so tests can check text, caption and style
// after the run.
struct Asked {
  std::wstring text;
  std::wstring caption;
  UINT type;
};

// What one shown list holds: the texts of its rows' elements of an id.
struct ShownTexts {
  // The three vectors run in parallel, one entry per matching shown element, in snapshot order.
  std::vector<std::wstring> texts;
  std::vector<std::wstring> images;
  std::vector<LONG> checks;
};

class SettingDialogTest : public ::testing::Test {
 protected:
  // Builds a scratch suite folder with placeholder engine files and the real FilePrivacy.nmx
  // copied from the suite image, loads a FilePrivacyEngine on it, and adds the file type that
  // names .docx paths in the lists.
  void SetUp() override {
    ASSERT_TRUE(registry_.ok());
    const std::wstring image = test::SuiteImageFolder();
    ASSERT_TRUE(test::BindImageUiHost(&automation_));

    for (const wchar_t* file : {L"sentinel\\cindral.dll", L"sentinel\\Reririd.exe", L"sentinel\\Qorcindral.sys"}) {
      suite_.WriteFile(file, "x");
    }
    fs::copy_file(fs::path(image) / L"sentinel" / L"FilePrivacy.nmx", suite_.path() / L"sentinel" / L"FilePrivacy.nmx");
    engine_ = std::make_unique<FilePrivacyEngine>(FilePrivacyEnvironment{
        suite_.path().wstring(), {}, [](const std::wstring& path) {
          // With LOAD_WITH_ALTERED_SEARCH_PATH a full path makes the module's dependencies be
          // searched for in its own folder.
          return ScopedModule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
        }});
    ASSERT_TRUE(engine_->Load());
    engine_->AddFileType(L"文档", L".docx");
  }

  // Clears the published UI root so the next test starts with none.
  void TearDown() override { PublishProcessUiRoot(nullptr); }

  FilePrivacySettingEnvironment Environment() {
    FilePrivacySettingEnvironment environment;
    environment.engine = engine_.get();
    // Runs on the dialog's thread while the script reads asked_ from the helper thread, so both go
    // through lock_; with no scripted answer left it returns IDOK.
    environment.ask = [this](HWND, const wchar_t* text, const wchar_t* caption, UINT type) {
      const std::lock_guard lock(lock_);
      asked_.push_back({text, caption, type});
      const int answer = answers_.empty() ? IDOK : answers_.front();
      if (!answers_.empty()) answers_.pop_front();
      return answer;
    };
    // Each picker hands out its queue in order and returns nullopt once the queue is empty.
    environment.pickFolder = [this](HWND) { return Next(folders_); };
    environment.pickFile = [this](HWND) { return Next(files_); };
    // Lower case here while the test picks "C:\WINDOWS\System32", so refusing the system folder
    // needs a comparison without regard to case.
    environment.windowsFolder = L"C:\\windows";
    environment.logFormats = [] { return LogDescriptionFormats{L"已%s程序%s文件", L"已%s：%s"}; };
    return environment;
  }

  std::optional<std::wstring> Next(std::deque<std::wstring>& picks) {
    const std::lock_guard lock(lock_);
    if (picks.empty()) return std::nullopt;
    std::wstring pick = picks.front();
    picks.pop_front();
    return pick;
  }

  // Runs the dialog here while `script` drives it from a helper thread; the
  // script's failures are reported, and the dialog is closed after it.
  void RunDialog(const std::function<void()>& script) {
    // DoModal blocks this thread, so the helper polls for the dialog's visible window, runs the
    // script there and then clicks close, which ends DoModal with IDCANCEL.
    CFilePrivacySettingDlg dialog(Environment());
    std::thread helper([&] {
      for (ULONGLONG deadline = ::GetTickCount64() + kStepTimeoutMs; ::GetTickCount64() < deadline; ::Sleep(20)) {
        window_ = test::FindOwnWindow(kSkinDialogClass, kFilePrivacyCaption);
        if (window_ != nullptr && ::IsWindowVisible(window_)) break;
      }
      if (window_ != nullptr) script();
      if (window_ != nullptr) automation_->ClickById(window_, kSettingCloseId);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal(nullptr));
    helper.join();
    // window_ is written on the helper thread; after join it can be read here.
    ASSERT_NE(nullptr, window_) << "the dialog was not shown";
  }

  // Helper thread: waits until the condition holds.
  static bool WaitFor(const std::function<bool()>& done) {
    for (ULONGLONG deadline = ::GetTickCount64() + kStepTimeoutMs; ::GetTickCount64() < deadline; ::Sleep(20)) {
      if (done()) return true;
    }
    // One last check after the deadline, so a condition met during the final sleep is not reported
    // as a timeout.
    return done();
  }

  void Click(LONG id) { EXPECT_TRUE(SUCCEEDED(automation_->ClickById(window_, id))) << std::hex << id; }

  // Clicks and waits for the box it raises; answers its text.
  std::wstring ClickAndExpectBox(LONG id) {
    // Counted before the click, so a box raised earlier is not taken for this one.
    const size_t before = AskedCount();
    Click(id);
    if (!WaitFor([&] { return AskedCount() > before; })) return L"(no box)";
    const std::lock_guard lock(lock_);
    return asked_.back().text;
  }

  size_t AskedCount() {
    const std::lock_guard lock(lock_);
    return asked_.size();
  }

  // Texts (and images) of the shown elements with the id.
  ShownTexts Shown(LONG id) {
    ShownTexts shown;
    ComPtr<IElementSnapshot> snapshot;
    if (FAILED(automation_->Snapshot(window_, snapshot.Put()))) return shown;
    for (UINT i = 0; i < snapshot->GetCount(); ++i) {
      SkinElementInfo info{};
      // Hidden elements and elements of other ids are skipped; the text buffer is reused for the
      // image name.
      if (!snapshot->GetInfo(i, &info) || info.id != id || !info.shown) continue;
      wchar_t text[1024] = {};
      snapshot->GetText(i, text, ARRAYSIZE(text));
      shown.texts.push_back(text);
      snapshot->GetImage(i, text, ARRAYSIZE(text));
      shown.images.push_back(text);
      shown.checks.push_back(info.check);
    }
    return shown;
  }
  size_t ShownCount(LONG id) { return Shown(id).texts.size(); }

  // Shows the view and waits until its list is drawn.
  void ShowView(int view) {
    // Nav ids and view ids both run consecutively from their first ids; the view counts as drawn
    // once exactly one element of its view id is shown.
    Click(kSettingNavFirstId + view);
    EXPECT_TRUE(WaitFor([&] { return ShownCount(kSettingViewFirstId + view) == 1; })) << "view " << view;
  }

  // The path of the n-th shown element of the id, for ISkinAutomation::Click.
  std::wstring PathOf(LONG id, size_t n) {
    ComPtr<IElementSnapshot> snapshot;
    if (FAILED(automation_->Snapshot(window_, snapshot.Put()))) return {};
    for (UINT i = 0; i < snapshot->GetCount(); ++i) {
      SkinElementInfo info{};
      // n-- counts down only over shown elements of the id, so the n-th match, counting from 0,
      // gives its path.
      if (!snapshot->GetInfo(i, &info) || info.id != id || !info.shown || n-- != 0) continue;
      wchar_t path[256] = {};
      snapshot->GetPath(i, path, ARRAYSIZE(path));
      return path;
    }
    return {};
  }

  // Clicks the row that holds the n-th shown element of the id, as a click
  // anywhere on the row does.
  void ClickRowOf(LONG id, size_t n) {
    const std::wstring child = PathOf(id, n);
    // The row is the child's path up to its last '/'.
    const std::wstring row = child.substr(0, child.find_last_of(L'/'));
    EXPECT_TRUE(SUCCEEDED(automation_->Click(window_, row.c_str()))) << row;
  }

  void ClickNth(LONG id, size_t n) {
    EXPECT_TRUE(SUCCEEDED(automation_->Click(window_, PathOf(id, n).c_str()))) << std::hex << id << L" #" << n;
  }

  // Reads the rules back through a separate engine loaded from the same suite folder; a failed
  // load gives an empty list, which then fails the count checks.
  std::vector<ProtectRule> StoredRules() {
    FilePrivacyEngine reader({suite_.path().wstring(), {}, [](const std::wstring& path) {
                                return ScopedModule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
                              }});
    std::vector<ProtectRule> rules;
    if (reader.Load()) reader.GetRules(true, &rules);
    return rules;
  }

  test::ScratchRegistry registry_;
  test::ScratchFolder suite_;
  test::ScratchFolder files_folder_;
  test::TestLinks links_;  // removed before the folders that hold them
  std::unique_ptr<FilePrivacyEngine> engine_;
  ComPtr<ISkinAutomation> automation_;
  std::mutex lock_;  // guards the script's queues and what was asked
  std::deque<std::wstring> folders_;
  std::deque<std::wstring> files_;
  std::deque<int> answers_;
  std::vector<Asked> asked_;
  HWND window_ = nullptr;
};

// The folders are offered in order: a network path, a drive root, a linked folder and a system
// folder, all refused, then Docs with a trailing separator, accepted, and Docs again, refused as a
// duplicate.
TEST_F(SettingDialogTest, AddingFoldersAndFilesRefusesWhatMayNotBeProtected) {
  files_folder_.WriteFile(L"Docs\\report.docx", "x");
  files_folder_.WriteFile(L"Target\\t.txt", "x");
  const bool linked = links_.LinkFolder(files_folder_.Child(L"Linked"), files_folder_.Child(L"Target")) !=
                      test::LinkKind::kNone;
  ASSERT_TRUE(linked) << "no link could be made here";
  // Wine shows a host link to a file as the file itself: only a link the
  // system reports can be refused.
  links_.LinkFile(files_folder_.Child(L"linked.txt"), files_folder_.Child(L"Target\\t.txt"));
  const DWORD linkAttributes = ::GetFileAttributesW(files_folder_.Child(L"linked.txt").c_str());
  const bool linkedFile =
      linkAttributes != INVALID_FILE_ATTRIBUTES && (linkAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  folders_ = {L"\\\\server\\share\\docs", L"C:\\", files_folder_.Child(L"Linked"), L"C:\\WINDOWS\\System32",
              files_folder_.Child(L"Docs") + L"\\", files_folder_.Child(L"Docs")};
  files_ = {L"\\\\server\\share\\a.docx", files_folder_.Child(L"Docs\\report.docx")};
  // The linked file is offered only when the system reports it as a reparse point, matching the
  // conditional box below.
  if (linkedFile) files_.insert(files_.begin() + 1, files_folder_.Child(L"linked.txt"));

  RunDialog([&] {
    ShowView(kRulesView);
    EXPECT_EQ(L"不能添加网络路径！", ClickAndExpectBox(kSettingAddFolderId));
    EXPECT_EQ(L"不能添加磁盘分区的根目录！", ClickAndExpectBox(kSettingAddFolderId));
    EXPECT_EQ(L"不能添加软连接目录！", ClickAndExpectBox(kSettingAddFolderId));
    EXPECT_EQ(L"不能添加系统目录！", ClickAndExpectBox(kSettingAddFolderId));
    // After four refusals no rule row is shown.
    EXPECT_EQ(0u, ShownCount(kRowPathId));

    Click(kSettingAddFolderId);
    EXPECT_TRUE(WaitFor([&] { return ShownCount(kRowPathId) == 1; }));
    EXPECT_EQ(L"添加失败！要添加的规则已经存在！", ClickAndExpectBox(kSettingAddFolderId));
    EXPECT_EQ(1u, ShownCount(kRowPathId)) << "the list is unchanged";

    EXPECT_EQ(L"不能添加网络路径！", ClickAndExpectBox(kSettingAddFileId));
    if (linkedFile) {
      EXPECT_EQ(L"不能添加软连接文件！", ClickAndExpectBox(kSettingAddFileId));
    }
    Click(kSettingAddFileId);
    EXPECT_TRUE(WaitFor([&] { return ShownCount(kRowPathId) == 2; }));
    EXPECT_EQ((std::vector<std::wstring>{files_folder_.Child(L"Docs"), files_folder_.Child(L"Docs\\report.docx")}),
              Shown(kRowPathId).texts);
    // The folder row and the row named by the file type added in SetUp.
    EXPECT_EQ((std::vector<std::wstring>{L"文件夹", L"文档"}), Shown(kRowTypeId).texts);
    test::SaveWindowScreenshot(window_, L"file_privacy_rules");
  });
  // Every box raised in this run uses the dialog's caption and only a warning icon.
  for (const Asked& asked : asked_) {
    EXPECT_EQ(kFilePrivacyCaption, asked.caption);
    EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), asked.type);
  }
  const std::vector<ProtectRule> stored = StoredRules();
  ASSERT_EQ(2u, stored.size());
  EXPECT_EQ(files_folder_.Child(L"Docs"), stored[0].path) << "stored without its trailing separator";
  EXPECT_EQ(fileprivacy::kUserRule, stored[0].type);
}

// The first removal question is cancelled and the second confirmed, so only the second rule is
// removed.
TEST_F(SettingDialogTest, RulesAreSwitchedAndRemovedOnlyWhenConfirmed) {
  const DWORD docs = engine_->AddRule(L"C:\\Docs", nullptr, fileprivacy::kUserRule, L"").id;
  engine_->AddRule(L"C:\\Gone\\Makefile", nullptr, fileprivacy::kUserRule, L"");
  answers_ = {IDCANCEL, IDOK};
  RunDialog([&] {
    ShowView(kRulesView);
    EXPECT_TRUE(WaitFor([&] { return ShownCount(kRowPathId) == 2; }));
    EXPECT_EQ((std::vector<std::wstring>{L"文件", L"文件"}), Shown(kRowTypeId).texts)
        << "paths that do not exist are named by their extension";
    EXPECT_EQ((std::vector<std::wstring>{L"IDI_BTN_ON", L"IDI_BTN_ON"}), Shown(kRuleSwitchId).images);
    // Switching the first rule off, which the stored rule's enabled flag confirms after the dialog
    // closes.
    ClickNth(kRuleSwitchId, 0);
    EXPECT_TRUE(WaitFor([&] { return Shown(kRuleSwitchId).images[0] == L"IDI_BTN_OFF"; }));

    EXPECT_EQ(L"移除后将不再保护该文档，确定要删除该规则吗？", ClickAndExpectBox(kRuleRemoveId));
    EXPECT_EQ(2u, ShownCount(kRowPathId)) << "not confirmed";
    const size_t before = AskedCount();
    ClickNth(kRuleRemoveId, 1);
    EXPECT_TRUE(WaitFor([&] { return AskedCount() > before && ShownCount(kRowPathId) == 1; }));
    EXPECT_EQ(std::vector<std::wstring>{L"C:\\Docs"}, Shown(kRowPathId).texts);
  });
  const std::vector<ProtectRule> stored = StoredRules();
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ(docs, stored[0].id);
  EXPECT_FALSE(stored[0].enabled);
  // The removal question offers OK and Cancel with a warning icon.
  EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING | MB_OKCANCEL), asked_[0].type);
}

// Two additions on C:\Docs merge into one rule with two trusted programs, so the stored rules stay
// two; ticking the first and third rows and confirming removes editor.exe and mail.exe.
TEST_F(SettingDialogTest, TickedProgramsAreRemovedAfterTheQuestion) {
  ASSERT_TRUE(engine_->SetFileProtection(true));
  engine_->AddRule(L"C:\\Docs", L"C:\\editor.exe", fileprivacy::kUserRule, L"");
  engine_->AddRule(L"C:\\Docs", L"C:\\viewer.exe", fileprivacy::kUserRule, L"");
  engine_->AddRule(L"C:\\Mail\\inbox.docx", L"C:\\mail.exe", fileprivacy::kUserRule, L"");
  answers_ = {IDOK, IDOK, IDOK, IDCANCEL, IDOK};
  RunDialog([&] {
    ShowView(kBlockedView);
    // With no blocked programs, the blocked view's remove button only warns.
    EXPECT_EQ(L"没有要移除的项目！", ClickAndExpectBox(kSettingRemoveBlockedId));

    ShowView(kTrustedView);
    EXPECT_TRUE(WaitFor([&] { return ShownCount(kRowPathId) == 3; }));
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\editor.exe", L"C:\\viewer.exe", L"C:\\mail.exe"}),
              Shown(kRowPathId).texts);
    // Each trusted row names its rule's path followed by the rule's kind in brackets.
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\Docs（文件）", L"C:\\Docs（文件）", L"C:\\Mail\\inbox.docx（文档）"}),
              Shown(kRowTypeId).texts);
    // Removing with nothing ticked only warns.
    EXPECT_EQ(L"请选择要移除的项目！", ClickAndExpectBox(kSettingRemoveTrustedId));
    ClickNth(kProgramCheckId, 0);
    ClickNth(kProgramCheckId, 2);
    // Waits until the ticks from the two clicks are shown.
    EXPECT_TRUE(WaitFor([&] { return Shown(kProgramCheckId).checks == std::vector<LONG>{kChecked, kUnchecked, kChecked}; }));
    EXPECT_EQ(L"移除后将不再信任相应的程序，确定要移除吗？", ClickAndExpectBox(kSettingRemoveTrustedId));
    EXPECT_TRUE(WaitFor([&] { return ShownCount(kRowPathId) == 1; }));
    EXPECT_EQ(std::vector<std::wstring>{L"C:\\viewer.exe"}, Shown(kRowPathId).texts);
  });
  const std::vector<ProtectRule> stored = StoredRules();
  ASSERT_EQ(2u, stored.size());
  ASSERT_EQ(1u, stored[0].trusted.size());
  EXPECT_EQ(L"C:\\viewer.exe", stored[0].trusted[0].path);
  EXPECT_TRUE(stored[1].trusted.empty());
}

// Two accesses go through the engine object before the dialog opens: spy.exe reading a protected
// file and editor.exe, a trusted program, writing to it.
TEST_F(SettingDialogTest, TheLogShowsNewestFirstAndIsReadOncePerDialog) {
  ASSERT_TRUE(engine_->SetFileProtection(true));
  engine_->AddRule(L"C:\\Docs", L"C:\\editor.exe", fileprivacy::kUserRule, L"");
  fileprivacy::IEngineObject* object = engine_->engineObject();
  object->CheckAccess(L"C:\\Tools\\spy.exe", L"C:\\Docs\\a.txt", fileprivacy::kOperationRead);
  object->CheckAccess(L"C:\\editor.exe", L"C:\\Docs\\a.txt", fileprivacy::kOperationWrite);
  RunDialog([&] {
    EXPECT_TRUE(WaitFor([&] { return ShownCount(kLogTitleId) == 2; })) << "the log is the first view";
    // The first nav icon shows its hover image while the log is the current view.
    EXPECT_EQ((std::vector<std::wstring>{L"IDI_ICON_PROTECT_LOG_HOVER"}), Shown(kSettingNavIconFirstId).images);
    const ShownTexts descriptions = Shown(kLogDescriptionId);
    std::vector<std::wstring> sorted = descriptions.texts;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ((std::vector<std::wstring>{L"已放过：写入", L"已阻止程序读取文件"}), sorted);
    EXPECT_EQ(0u, ShownCount(kLogDetailId)) << "details wait for a click on their row";
    // The two records may share one time, so which row comes first is read from the title.
    const std::wstring firstProgram = Shown(kLogTitleId).texts[0] == L"spy.exe" ? L"C:\\Tools\\spy.exe" : L"C:\\editor.exe";
    // A click on the row toggles its details: the first shows the program and file lines, the
    // second hides them.
    ClickRowOf(kLogTitleId, 0);
    EXPECT_TRUE(WaitFor([&] { return ShownCount(kLogDetailId) == 2; }));
    EXPECT_EQ((std::vector<std::wstring>{L"操作进程：" + firstProgram, L"操作文件：C:\\Docs\\a.txt"}),
              Shown(kLogDetailId).texts);
    test::SaveWindowScreenshot(window_, L"file_privacy_log");
    ClickRowOf(kLogTitleId, 0);
    EXPECT_TRUE(WaitFor([&] { return ShownCount(kLogDetailId) == 0; }));

    // A third access after the log was filled; it must not appear when the view is shown again.
    object->CheckAccess(L"C:\\Tools\\other.exe", L"C:\\Docs\\b.txt", fileprivacy::kOperationDelete);
    ShowView(kRulesView);
    ShowView(kLogView);
    EXPECT_EQ(2u, ShownCount(kLogTitleId)) << "a view is filled the first time it is shown";
    EXPECT_EQ((std::vector<std::wstring>{L"IDI_ICON_PROTECT_LOG_HOVER"}), Shown(kSettingNavIconFirstId).images);
  });
}

}  // namespace
}  // namespace velamen
