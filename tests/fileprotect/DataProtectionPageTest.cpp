// The data-protection page end to end: the main window with the program's
// pages, drawn by the built UI host from the skin in the suite image. Web
// anti-tracking is the real store on a scratch registry with the log each
// test gives; account and file protection are the suite image's plug-in in a
// scratch suite folder. Clicks go through the UI host's automation exactly
// as mouse clicks do; messages and settings windows are recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainDlg.h"
#include "common/RegKey.h"
#include "common/RegistryValues.h"
#include "fileprotect/DataProtectionPage.h"
#include "suite/fileprivacy/StoreKeys.h"
#include "tests/mainwindow/PageHost.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"
#include "tests/ui/ImageUiHost.h"
#include "tests/ui/Screenshot.h"
#include "ui/MessageLoop.h"
#include "ui/ResourceManager.h"
#include "ui/SkinPaths.h"
#include "ui/UiHost.h"
#include "ui/UiRoot.h"

namespace velamen {
namespace {

namespace fs = std::filesystem;

// The row names are the text keys the page puts in each row's name element; the tests find rows by
// comparing these exact strings with what a snapshot reads.
constexpr wchar_t kWebName[] = L"IDS_ITEM_PRIVACY_WEB_PROTECT_NAME";
constexpr wchar_t kAccountName[] = L"IDS_ITEM_PRIVACY_ACCOUNT_PROTECT_NAME";
constexpr wchar_t kFileName[] = L"IDS_ITEM_PRIVACY_FILE_PROTECT_NAME";

// Records one call to the page's ask callback as it was made; the callback always answers IDOK, so
// tests check whether and how the page asked, never a user's choice.
struct Asked {
  HWND owner;
  std::wstring text;
  std::wstring caption;
  UINT type;
};

// Records one call to the report callback; a null detail pointer becomes nullopt, and the
// defaulted equality lets whole lists of reports be compared at once.
struct Report {
  std::wstring value;
  std::optional<std::wstring> detail;
  bool operator==(const Report&) const = default;
};

// What the page shows of one row, in row order.
struct RowView {
  std::wstring name;
  // Image key of the row's switch, IDI_BTN_ON or IDI_BTN_OFF in these tests.
  std::wstring switchImage;
  // Automation path of the switch, which ClickSwitch passes to the UI host's click.
  std::wstring switchPath;
  // The count text with the inline style runs the page puts around the label and the number.
  std::wstring count;
  // Automation path of the row's settings link, clicked in the settings test.
  std::wstring settingsPath;
};

// Each test builds config, engine, states and page through OpenPage, so registry values and days_
// set before OpenPage are what the page reads when it first builds its rows.
class DataProtectionPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registry_.ok());
    ASSERT_TRUE(test::BindImageUiHost(&automation_));
  }

  // The main window and its pages are destroyed before the published UI root is cleared, so no
  // page outlives the root it was drawn from.
  void TearDown() override {
    dialog_.reset();
    PublishProcessUiRoot(nullptr);
  }

  // The plug-in, its driver control library, drivers and tray program in
  // the scratch suite folder, as availability wants them.
  void InstallFilePrivacy() {
    // These files only have to exist, so each gets the content "x"; only FilePrivacy.nmx must be a
    // real library, copied from the suite image, because the engine loads it.
    for (const wchar_t* file : {L"sentinel\\cindral.dll", L"sentinel\\Reririd.exe", L"sentinel\\Qorcindral.sys",
                                L"sentinel\\Qorcindral64.sys", L"sentinel\\Qorcindral_win10.sys",
                                L"sentinel\\Qorcindral64_win10.sys"}) {
      suite_.WriteFile(file, "x");
    }
    fs::copy_file(fs::path(test::SuiteImageFolder()) / L"sentinel" / L"FilePrivacy.nmx",
                  suite_.path() / L"sentinel" / L"FilePrivacy.nmx", fs::copy_options::overwrite_existing);
  }

  // On/off values are DWORDs in the plug-in's state key under HKEY_LOCAL_MACHINE of the scratch
  // registry.
  static void SetPlugin(const wchar_t* value, DWORD on) {
    ASSERT_TRUE(WriteMachineDword(fileprivacy::kStateKey, value, on));
  }
  static DWORD Plugin(const wchar_t* value) { return ReadMachineDword(fileprivacy::kStateKey, value); }
  // Protection counts are written as QWORDs, unlike the DWORD on/off values.
  static void SetPluginCount(const wchar_t* value, ULONGLONG count) {
    RegKey key;
    ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, fileprivacy::kStateKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
    ASSERT_EQ(key.WriteQword(value, count), ERROR_SUCCESS);
  }
  // The cloud flag for all browsers is set and checked before the state is written; turning web
  // protection on through the page in a later test still leaves Firefox off.
  void SetWebOn(bool on) {
    ASSERT_TRUE(config_->SetCloudFlag(kAllBrowsers));
    config_->SetState(kAllBrowsers, on);
  }

  // Opens the main window on the system `major` and selects the page.
  void OpenPage(DWORD major = 10, bool version5_2 = false) {
    // Config and engine come first because the states object is built from references to both, and
    // the page's environment holds a raw pointer to states_.
    config_ = std::make_unique<AntiTrackConfig>(major);
    // The platform's first flag is version5_2 and the other two stay off; the loader uses
    // LOAD_WITH_ALTERED_SEARCH_PATH so the plug-in's own dependencies are searched for in its
    // folder.
    engine_ = std::make_unique<FilePrivacyEngine>(FilePrivacyEnvironment{
        suite_.path().wstring(), FilePrivacyPlatform{version5_2, false, false}, [](const std::wstring& path) {
          return ScopedModule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
        }});
    // The day table is returned by pointer to days_, so a test that fills days_ controls the web
    // anti-tracking count; days_ lives as long as the fixture.
    states_ = std::make_unique<DataProtectionStates>(
        *config_, [this]() -> const AntiTrackLogRead::DayTable* { return &days_; }, *engine_,
        DataProtectionPlatform{major, version5_2});
    DataProtectionPageEnvironment environment;
    environment.states = states_.get();
    // Asks are recorded and answered with IDOK at once, so no message box blocks the message pump
    // during a click.
    environment.ask = [this](HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
      asked_.push_back({owner, text, caption, type});
      return IDOK;
    };
    environment.report = [this](const std::wstring& value, const std::wstring* detail) {
      reports_.push_back({value, detail ? std::optional<std::wstring>(*detail) : std::nullopt});
    };
    // Settings openers record which window kind was asked for and its owner instead of opening
    // anything.
    environment.openAntiTrackSettings = [this](HWND owner) { opened_.emplace_back(L"antitrack", owner); };
    environment.openFilePrivacySettings = [this](HWND owner) { opened_.emplace_back(L"fileprivacy", owner); };
    // The factory stores the new page in page_ before handing it to the main window; environment
    // is captured by value, so it outlives this function.
    dialog_ = std::make_unique<CMainDlg>(test::MainWindowWithPage(
        kDataProtectionIndex, [this, environment](ISkinRoot* uiRoot, HBITMAP tabIcon, const std::wstring& folder) {
          return page_ = new CDataProtectionPage(uiRoot, tabIcon, folder, environment);
        }));
    ASSERT_NE(dialog_->Create(loop_), nullptr);
    // Selecting the tab shows the page; snapshots skip hidden elements, so before this Rows would
    // find nothing.
    ClickTab(kDataProtectionIndex);
  }

  HWND window() const { return dialog_->window(); }

  // The tab is clicked through the tab strip, then the main window's current function is checked,
  // so a click that missed fails here.
  void ClickTab(int index) {
    ASSERT_TRUE(test::SelectPageTab(window(), index));
    ASSERT_EQ(dialog_->functions()->current(), index);
  }

  // Walks a snapshot in element order: each shown name element opens a new row, and the switch,
  // count and settings elements after it fill the last opened row; hidden elements are skipped,
  // and texts are cut to 255 characters, images and paths to 63.
  std::vector<RowView> Rows() {
    std::vector<RowView> rows;
    ComPtr<IElementSnapshot> snapshot;
    automation_->Snapshot(window(), snapshot.Put());
    // A failed snapshot leaves snapshot null, so the loop does not run and the result is empty.
    for (UINT i = 0; snapshot && i < snapshot->GetCount(); ++i) {
      SkinElementInfo info{};
      if (!snapshot->GetInfo(i, &info) || !info.shown) continue;
      wchar_t text[256] = {}, image[64] = {}, path[64] = {};
      snapshot->GetText(i, text, ARRAYSIZE(text));
      snapshot->GetImage(i, image, ARRAYSIZE(image));
      snapshot->GetPath(i, path, ARRAYSIZE(path));
      if (info.id == kDataProtectNameId) rows.push_back({text, {}, {}, {}, {}});
      // Elements before the first name belong to no row and are skipped.
      if (rows.empty()) continue;
      if (info.id == kDataProtectSwitchId) {
        rows.back().switchImage = image;
        rows.back().switchPath = path;
      }
      if (info.id == kDataProtectCountId) rows.back().count = text;
      if (info.id == kDataProtectSettingsId) rows.back().settingsPath = path;
    }
    return rows;
  }
  std::vector<std::wstring> Names() {
    std::vector<std::wstring> names;
    for (const RowView& row : Rows()) names.push_back(row.name);
    return names;
  }
  // Returns the first row whose name matches exactly, or nullopt when no shown row has that name.
  std::optional<RowView> Row(const wchar_t* name) {
    for (const RowView& row : Rows()) {
      if (row.name == name) return row;
    }
    return std::nullopt;
  }

  // Returns the image key or the text of the element with `id`; when the snapshot failed or no
  // element has that id the zeroed buffer gives an empty string.
  std::wstring Header(LONG id, bool image) {
    ComPtr<IElementSnapshot> snapshot;
    automation_->Snapshot(window(), snapshot.Put());
    const LONG index = snapshot ? snapshot->FindById(id) : -1;
    wchar_t value[64] = {};
    if (index >= 0 && image) snapshot->GetImage(static_cast<UINT>(index), value, ARRAYSIZE(value));
    if (index >= 0 && !image) snapshot->GetText(static_cast<UINT>(index), value, ARRAYSIZE(value));
    return value;
  }
  std::wstring Title() { return Header(kDataProtectTitleTextId, false); }
  std::wstring TitleIcon() { return Header(kDataProtectTitleIconId, true); }

  // Clicks the element at `path` and lets the click be handled.
  void ClickPath(const std::wstring& path) {
    ASSERT_TRUE(SUCCEEDED(automation_->Click(window(), path.c_str()))) << path;
    test::PumpFor(150);
  }
  // Rows are read again on each click, so the path is taken from the layout as it is now.
  void ClickSwitch(const wchar_t* name) {
    const std::optional<RowView> row = Row(name);
    ASSERT_TRUE(row) << "no row";
    ClickPath(row->switchPath);
  }
  // Open-all is clicked by its command id, not by a path from a row.
  void ClickOpenAll() {
    ASSERT_TRUE(SUCCEEDED(automation_->ClickById(window(), static_cast<LONG>(kDataProtectOpenAllCommand))));
    test::PumpFor(150);
  }

  // The cursor is moved 24 pixels in from the window's bottom-right corner and messages are pumped
  // for 800 ms before the window is captured.
  void SaveScreenshot(const wchar_t* name) {
    RECT frame{};
    ::GetWindowRect(window(), &frame);
    ::SetCursorPos(frame.right - 24, frame.bottom - 24);
    test::PumpFor(800);
    test::SaveWindowScreenshot(window(), name);
  }

  // Declared first, so destroyed last, after every object that reads or writes the scratch
  // registry.
  test::ScratchRegistry registry_;
  test::ScratchFolder suite_;
  ComPtr<ISkinAutomation> automation_;
  // The web anti-tracking log's day table, handed to the states object through the lambda in
  // OpenPage.
  AntiTrackLogRead::DayTable days_;
  std::unique_ptr<AntiTrackConfig> config_;
  std::unique_ptr<FilePrivacyEngine> engine_;  // after the folder its plug-in lies in
  std::unique_ptr<DataProtectionStates> states_;
  std::vector<Asked> asked_;
  std::vector<Report> reports_;
  std::vector<std::pair<std::wstring, HWND>> opened_;
  // The loop the main window is created on in OpenPage.
  MessageLoop loop_;
  CDataProtectionPage* page_ = nullptr;  // owned by the main window's pages
  // Declared last, so destroyed first even when TearDown is not reached.
  std::unique_ptr<CMainDlg> dialog_;
};

// Worked counts: web is 100000 + 23456 = 123456, read as 12.3万; account 9999 stays plain; file
// 10000 reads as 1.0万.
TEST_F(DataProtectionPageTest, CountsReadInTensOfThousandsAndTheStatisticsAreReported) {
  InstallFilePrivacy();
  days_ = {{L"20231114", {{L"ads.example", 100000}}}, {L"20231115", {{L"track.example", 23456}}}};
  SetPluginCount(fileprivacy::kAccountProtectionCountValue, 9999);
  SetPluginCount(fileprivacy::kFileProtectionCountValue, 10000);
  SetPlugin(fileprivacy::kAccountProtectionValue, 1);
  SetPlugin(fileprivacy::kFileProtectionValue, 1);
  OpenPage();
  // Web protection goes on after the page was built, so Refresh is needed before its row shows on.
  SetWebOn(true);
  page_->Refresh();

  const std::vector<RowView> rows = Rows();
  ASSERT_EQ(Names(), (std::vector<std::wstring>{kWebName, kAccountName, kFileName}));
  // `on` holds the grey run before the label and the orange run before the number; `tail` is the
  // grey run before the unit.
  const std::wstring on = L"[.]color=rgb(102,102,102);fsize=12;[/.]已保护 [.]color=rgb(255,102,51);fsize=12;[/.]";
  const std::wstring tail = L"[.]color=rgb(102,102,102);fsize=12;[/.] 次";
  EXPECT_EQ(rows[0].count, on + L"12.3万" + tail);
  EXPECT_EQ(rows[1].count, on + L"9999" + tail);
  EXPECT_EQ(rows[2].count, on + L"1.0万" + tail);
  for (const RowView& row : rows) EXPECT_EQ(row.switchImage, L"IDI_BTN_ON") << row.name;
  EXPECT_EQ(Title(), L"IDS_DATA_PROTECT_TITEL_OPEN");
  EXPECT_EQ(TitleIcon(), L"IDI_ICON_OK");
  // Built before the web protection went on: the counts are what was there.
  ASSERT_GE(reports_.size(), 2u);
  // The first report holds the counts as the page built them: track 123456 from both days, pw 9999
  // and protect 10000.
  EXPECT_EQ(reports_[0], (Report{L"tab_data_data", L"track:123456|pw:9999|protect:10000"}));
  EXPECT_EQ(reports_[1], (Report{L"tab_data", std::nullopt}));
  SaveScreenshot(L"data-protection-on");

  // A protection switched off greys its count.
  ClickSwitch(kAccountName);
  // The switch click writes 0 to the plug-in's account value; the count is then drawn as a single
  // grey run, and with 2 of 3 on the title is partial.
  EXPECT_EQ(Plugin(fileprivacy::kAccountProtectionValue), 0u);
  EXPECT_EQ(Row(kAccountName)->count, L"[.]color=rgb(153,153,153);fsize=12;[/.]已保护 9999 次");
  EXPECT_EQ(Row(kAccountName)->switchImage, L"IDI_BTN_OFF");
  EXPECT_EQ(Title(), L"IDS_DATA_PROTECT_TITEL_OPEN_PART");
  EXPECT_EQ(TitleIcon(), L"IDI_ICON_WARNING");
}

// On major version 5 the web row is hidden, so 2 of 2 on is all: file off gives 1 of 2, partial,
// and account off then gives 0 of 2, none.
TEST_F(DataProtectionPageTest, BelowVersionSixThereIsNoWebRowAndTwoOnAreAll) {
  InstallFilePrivacy();
  SetPlugin(fileprivacy::kAccountProtectionValue, 1);
  SetPlugin(fileprivacy::kFileProtectionValue, 1);
  OpenPage(5);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{kAccountName, kFileName}));
  EXPECT_EQ(Title(), L"IDS_DATA_PROTECT_TITEL_OPEN");
  EXPECT_EQ(TitleIcon(), L"IDI_ICON_OK");
  SaveScreenshot(L"data-protection-version5");

  ClickSwitch(kFileName);
  EXPECT_EQ(Title(), L"IDS_DATA_PROTECT_TITEL_OPEN_PART");
  ClickSwitch(kAccountName);
  EXPECT_EQ(Title(), L"IDS_DATA_PROTECT_TITEL_OPEN_NOT");
  EXPECT_EQ(TitleIcon(), L"IDI_ICON_ERROR");
  // Nothing the page did touched web anti-tracking.
  EXPECT_EQ(config_->GetState(), 0u);
}

// Without InstallFilePrivacy the plug-in files are missing: each switch click asks once, owned by
// the main window, and leaves the switch off and both values 0.
TEST_F(DataProtectionPageTest, WithoutThePluginFilesSwitchingOnAsksForAnUpgradeAndChangesNothing) {
  OpenPage();
  SetWebOn(false);
  for (const wchar_t* name : {kAccountName, kFileName}) {
    SCOPED_TRACE(name);
    asked_.clear();
    ClickSwitch(name);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].text, L"当前版本暂不支持此功能，请升级QorSafeGuard后使用！");
    EXPECT_EQ(asked_[0].caption, L"QorVelamen");
    EXPECT_EQ(asked_[0].type, 0x30u);
    EXPECT_EQ(asked_[0].owner, window());
    EXPECT_EQ(Row(name)->switchImage, L"IDI_BTN_OFF");
  }
  EXPECT_EQ(Plugin(fileprivacy::kAccountProtectionValue), 0u);
  EXPECT_EQ(Plugin(fileprivacy::kFileProtectionValue), 0u);

  // Web anti-tracking needs no plug-in.
  asked_.clear();
  // With 1 of 3 on the title becomes partial.
  ClickSwitch(kWebName);
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(config_->GetState(), kAllBrowsers & ~kFirefox) << "Firefox waits for its gate";
  EXPECT_EQ(Row(kWebName)->switchImage, L"IDI_BTN_ON");
  EXPECT_EQ(Title(), L"IDS_DATA_PROTECT_TITEL_OPEN_PART");
}

// With version5_2 the files are there but the engine neither loads nor switches, so the page asks
// a different message and open-all leaves the file switch off without asking.
TEST_F(DataProtectionPageTest, WhereFileProtectionCannotRunItsSwitchSaysSoAndOpenAllLeavesIt) {
  InstallFilePrivacy();
  OpenPage(5, true);
  ASSERT_EQ(Names(), (std::vector<std::wstring>{kAccountName, kFileName}));
  ClickSwitch(kFileName);
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].text, L"此项防护功能不支持当前系统！");
  EXPECT_EQ(asked_[0].type, 0x30u);
  ClickOpenAll();
  EXPECT_EQ(Plugin(fileprivacy::kFileProtectionValue), 0u);
  EXPECT_EQ(Row(kFileName)->switchImage, L"IDI_BTN_OFF");
  EXPECT_EQ(asked_.size(), 1u) << "open-all asks nothing";
}

// Starting from 1 of 3 on, open-all turns every row on; a second click changes nothing, and each
// click is reported once without any ask.
TEST_F(DataProtectionPageTest, OpenAllOnlySwitchesOnAndIsReported) {
  InstallFilePrivacy();
  SetPlugin(fileprivacy::kFileProtectionValue, 1);
  OpenPage();
  SetWebOn(false);
  page_->Refresh();
  EXPECT_EQ(Title(), L"IDS_DATA_PROTECT_TITEL_OPEN_PART");
  reports_.clear();

  ClickOpenAll();
  EXPECT_EQ(Plugin(fileprivacy::kAccountProtectionValue), 1u);
  EXPECT_EQ(Plugin(fileprivacy::kFileProtectionValue), 1u);
  EXPECT_TRUE(config_->IsProtectionOn());
  for (const RowView& row : Rows()) EXPECT_EQ(row.switchImage, L"IDI_BTN_ON") << row.name;
  EXPECT_EQ(Title(), L"IDS_DATA_PROTECT_TITEL_OPEN");

  // Everything on: a second click switches nothing off.
  ClickOpenAll();
  EXPECT_EQ(Plugin(fileprivacy::kAccountProtectionValue), 1u);
  EXPECT_EQ(Plugin(fileprivacy::kFileProtectionValue), 1u);
  EXPECT_TRUE(config_->IsProtectionOn());
  EXPECT_EQ(reports_, (std::vector<Report>{{L"click_data_open", std::nullopt}, {L"click_data_open", std::nullopt}}));
  EXPECT_TRUE(asked_.empty());
}

// Three settings links are clicked but two openings are expected, one of each window kind, each
// owned by the main window.
TEST_F(DataProtectionPageTest, SettingsLinksOpenTheirWindowsOverTheMainWindow) {
  InstallFilePrivacy();
  OpenPage();
  for (const wchar_t* name : {kWebName, kAccountName, kFileName}) {
    const std::optional<RowView> row = Row(name);
    ASSERT_TRUE(row) << name;
    ClickPath(row->settingsPath);
  }
  EXPECT_EQ(opened_, (std::vector<std::pair<std::wstring, HWND>>{{L"antitrack", window()}, {L"fileprivacy", window()}}));
}

}  // namespace
}  // namespace velamen
