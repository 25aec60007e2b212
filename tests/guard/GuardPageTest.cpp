// The intrusion-protection page end to end: the main window with the
// program's pages, drawn by the built UI host from the skin in the suite
// image; the protections are the suite image's firewall-state and
// web-protection libraries on a scratch registry. Clicks go through the UI
// host's automation exactly as mouse clicks do; questions are the program's
// real skinned boxes, answered by a helper thread.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/MainDlg.h"
#include "common/RegistryValues.h"
#include "guard/PrivacyGuardPage.h"
#include "suite/qorlattice/LatticeContract.h"
#include "tests/support/ChildProcess.h"
#include "tests/mainwindow/PageHost.h"
#include "tests/support/MessagePump.h"
#include "tests/support/OwnWindow.h"
#include "tests/support/RealInput.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"
#include "tests/ui/ImageUiHost.h"
#include "tests/ui/Screenshot.h"
#include "ui/MessageLoop.h"
#include "ui/ResourceManager.h"
#include "ui/SiteUIMsgBox.h"
#include "ui/SkinModalDialog.h"
#include "ui/SkinPaths.h"
#include "ui/SkinnedMessageBox.h"
#include "ui/UiHost.h"
#include "ui/UiRoot.h"

namespace velamen {
namespace {

constexpr wchar_t kFireWallKey[] = L"SOFTWARE\\QorSafe\\Qorbastion";
constexpr wchar_t kNetValue[] = L"NetProtection";
constexpr wchar_t kCameraValue[] = L"CameraProtection";
constexpr wchar_t kLanValue[] = L"LanProtection";

constexpr wchar_t kNetName[] = L"IDS_ITEM_NET_PROTECT_NAME";
constexpr wchar_t kCameraName[] = L"IDS_ITEM_CAMERA_PROTECT_NAME";
constexpr wchar_t kLanName[] = L"IDS_ITEM_LOCALNET_PROTECT_NAME";

constexpr wchar_t kLanQuestion[] = L"本功能建议局域网用户使用。您是否确认开启？";
constexpr wchar_t kDriverNote[] = L"提示：首次开启局域网防护需要约三十秒。";

class CountingRestart final : public WindowsRestart {
 public:
  void Restart() override { ++restarts; }
  int restarts = 0;
};

struct Asked {
  HWND owner;
  std::wstring text;
  std::wstring caption;
  UINT type;
};

// What the helper saw in a box before pressing its button.
struct BoxSeen {
  bool shown = false;
  std::wstring message;
  bool detailShown = false;
  std::wstring detail;
};

// What the page shows of one row.
struct RowView {
  std::wstring switchImage;
  std::wstring switchPath;  // for ISkinAutomation::Click
  RECT switchRect{};        // on the screen
};

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::wstring TestProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring self = path;
  return self.substr(0, self.find_last_of(L'\\') + 1) + name;
}

class GuardPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registry_.ok());
    const std::wstring image = test::SuiteImageFolder();
    ASSERT_TRUE(test::BindImageUiHost(&automation_));

    UseProgramFolder(image + L"\\sentinel");
  }

  // The protections as the libraries in `folder` see them.
  void UseProgramFolder(const std::wstring& folder) {
    ProtectionStateEnvironment protections;
    protections.programFolder = folder;
    protections.loadCheckedLibrary = [](const std::wstring& path) {
      return ScopedModule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    };
    protections.loadTrustedLibrary = protections.loadCheckedLibrary;
    protections.ask = [this](const wchar_t* text, const wchar_t*, UINT) {
      restartQuestions_.push_back(text);
      return IDCANCEL;
    };
    protections.announce = [this] { ++announcements_; };
    protections.restart = &restart_;
    service_ = std::make_unique<ProtectionStateService>(std::move(protections));
  }

  void TearDown() override {
    dialog_.reset();
    PublishProcessUiRoot(nullptr);
  }

  // Opens the main window and selects the intrusion-protection page.
  void OpenPage() {
    GuardPageEnvironment environment;
    environment.service = service_.get();
    environment.ask = [this](HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
      asked_.push_back({owner, text, caption, type});
      // A question nobody waits for would block the test: it gets the unseen answer.
      return expectBox_ ? ShowSkinnedMessageBox(owner, text, caption, type) : unseenAnswer_;
    };
    environment.report = [this](const std::wstring& value) { reports_.push_back(value); };
    dialog_ = std::make_unique<CMainDlg>(test::MainWindowWithPage(
        kPrivacyGuardIndex, [this, environment](ISkinRoot* uiRoot, HBITMAP tabIcon, const std::wstring& folder) {
          return page_ = new CPrivacyGuardPage(uiRoot, tabIcon, folder, environment);
        }));
    ASSERT_NE(dialog_->Create(loop_), nullptr);
    ClickTab(kPrivacyGuardIndex);
    ASSERT_EQ(dialog_->functions()->current(), kPrivacyGuardIndex);
  }

  HWND window() const { return dialog_->window(); }

  ComPtr<IElementSnapshot> Snapshot() {
    ComPtr<IElementSnapshot> snapshot;
    automation_->Snapshot(window(), snapshot.Put());
    return snapshot;
  }

  // Selects the tab as a click on it does.
  void ClickTab(int index) {
    ASSERT_TRUE(test::SelectPageTab(window(), index));
    ASSERT_EQ(dialog_->functions()->current(), index);
  }

  // Saves what the window shows once the host has drawn the latest changes
  // and any hover has faded in or out; unless the shot is about the pointer,
  // it is moved to the empty bottom corner of the page first.
  void SaveScreenshot(const wchar_t* name, bool keepPointer = false) {
    RECT frame{};
    ::GetWindowRect(window(), &frame);
    if (!keepPointer) ::SetCursorPos(frame.right - 24, frame.bottom - 24);
    test::PumpUntil([] { return false; }, 800);
    test::SaveWindowScreenshot(window(), name);
  }

  // Name keys of the rows shown, in order.
  std::vector<std::wstring> RowNames() {
    std::vector<std::wstring> names;
    ComPtr<IElementSnapshot> snapshot = Snapshot();
    for (UINT i = 0; snapshot && i < snapshot->GetCount(); ++i) {
      wchar_t text[64] = {};
      SkinElementInfo info{};
      snapshot->GetText(i, text, ARRAYSIZE(text));
      if (EndsWith(text, L"_PROTECT_NAME") && snapshot->GetInfo(i, &info) && info.shown) names.push_back(text);
    }
    return names;
  }

  // The switch of the row named `nameKey`: the first switch after its name.
  std::optional<RowView> Row(const wchar_t* nameKey) {
    ComPtr<IElementSnapshot> snapshot = Snapshot();
    bool inRow = false;
    for (UINT i = 0; snapshot && i < snapshot->GetCount(); ++i) {
      wchar_t text[64] = {};
      snapshot->GetText(i, text, ARRAYSIZE(text));
      if (std::wstring(text) == nameKey) inRow = true;
      SkinElementInfo info{};
      if (!inRow || !snapshot->GetInfo(i, &info) || info.id != static_cast<LONG>(kGuardSwitchCommand)) continue;
      RowView row;
      wchar_t buffer[64] = {};
      snapshot->GetImage(i, buffer, ARRAYSIZE(buffer));
      row.switchImage = buffer;
      snapshot->GetPath(i, buffer, ARRAYSIZE(buffer));
      row.switchPath = buffer;
      row.switchRect = info.screenRect;
      return row;
    }
    return std::nullopt;
  }

  std::wstring SwitchImage(const wchar_t* nameKey) {
    const std::optional<RowView> row = Row(nameKey);
    return row ? row->switchImage : L"(no row)";
  }

  std::wstring Header(LONG id, bool image) {
    ComPtr<IElementSnapshot> snapshot = Snapshot();
    const LONG index = snapshot ? snapshot->FindById(id) : -1;
    wchar_t value[64] = {};
    if (index >= 0 && image) snapshot->GetImage(static_cast<UINT>(index), value, ARRAYSIZE(value));
    if (index >= 0 && !image) snapshot->GetText(static_cast<UINT>(index), value, ARRAYSIZE(value));
    return value;
  }
  std::wstring Title() { return Header(kGuardTitleTextId, false); }
  std::wstring TitleIcon() { return Header(kGuardTitleIconId, true); }

  // Clicks the row's switch; without a box to answer, waits until the click is done.
  void ClickSwitch(const wchar_t* nameKey) {
    const std::optional<RowView> row = Row(nameKey);
    ASSERT_TRUE(row) << "no row";
    const size_t askedBefore = asked_.size();
    const int announcedBefore = announcements_;
    ASSERT_TRUE(SUCCEEDED(automation_->Click(window(), row->switchPath.c_str())));
    test::PumpUntil([&] { return asked_.size() > askedBefore || announcements_ > announcedBefore; }, 3000);
    test::PumpUntil([] { return false; }, 100);
  }

  // Clicks the row's switch and answers the question it raises with the
  // button `answer`; what the box showed comes back.
  BoxSeen ClickSwitchAndAnswer(const wchar_t* nameKey, LONG answer, const wchar_t* shot) {
    BoxSeen seen;
    const std::optional<RowView> row = Row(nameKey);
    if (!row) {
      ADD_FAILURE() << "no row";
      return seen;
    }
    expectBox_ = true;
    std::atomic<bool> done{false};
    std::thread helper([&] {
      HWND box = nullptr;
      for (int i = 0; i < 400 && (box == nullptr || !::IsWindowVisible(box)); ++i, ::Sleep(25)) {
        box = test::FindOwnWindow(kSkinDialogClass, L"QorVelamen");
      }
      if (box != nullptr) {
        ComPtr<IElementSnapshot> snapshot;
        if (SUCCEEDED(automation_->Snapshot(box, snapshot.Put()))) {
          seen.shown = true;
          seen.message = TextOf(snapshot.Get(), kMsgBoxTextId, nullptr);
          seen.detail = TextOf(snapshot.Get(), kMsgBoxDetailId, &seen.detailShown);
        }
        if (shot != nullptr) test::SaveWindowScreenshot(box, shot);
        automation_->ClickById(box, answer);
      }
      done = true;
    });
    const size_t askedBefore = asked_.size();
    automation_->Click(window(), row->switchPath.c_str());
    test::PumpUntil([&] { return done && asked_.size() > askedBefore && !::IsWindow(FindBox()); }, 15000);
    test::PumpUntil([] { return false; }, 100);
    helper.join();
    expectBox_ = false;
    return seen;
  }

  static HWND FindBox() { return test::FindOwnWindow(kSkinDialogClass, L"QorVelamen"); }

  static std::wstring TextOf(IElementSnapshot* snapshot, LONG id, bool* shown) {
    const LONG index = snapshot->FindById(id);
    wchar_t text[256] = {};
    SkinElementInfo info{};
    if (index < 0) return {};
    snapshot->GetText(static_cast<UINT>(index), text, ARRAYSIZE(text));
    if (shown != nullptr) *shown = snapshot->GetInfo(static_cast<UINT>(index), &info) && info.shown;
    return text;
  }

  static void SetState(const wchar_t* value, DWORD on) { ASSERT_TRUE(WriteMachineDword(kFireWallKey, value, on)); }
  static DWORD State(const wchar_t* value) { return ReadMachineDword(kFireWallKey, value); }
  static void SetDriverInstalled() {
    ASSERT_TRUE(WriteMachineDword(lattice::kLatticeKey, lattice::kDriverInstalledValue, 1));
  }

  test::ScratchRegistry registry_;
  ComPtr<ISkinAutomation> automation_;
  CountingRestart restart_;
  std::vector<std::wstring> restartQuestions_;
  int announcements_ = 0;
  std::unique_ptr<test::ScratchFolder> programFolder_;  // before the service that loads from it
  std::unique_ptr<ProtectionStateService> service_;
  std::vector<Asked> asked_;
  bool expectBox_ = false;
  int unseenAnswer_ = IDCANCEL;
  std::vector<std::wstring> reports_;
  MessageLoop loop_;
  CPrivacyGuardPage* page_ = nullptr;  // owned by the main window's pages
  std::unique_ptr<CMainDlg> dialog_;
};

TEST_F(GuardPageTest, ShowsARowPerSupportedProtectionAndReportsTheTab) {
  SetState(kNetValue, 1);
  SetState(kCameraValue, 1);
  SetState(kLanValue, 1);
  OpenPage();
  EXPECT_EQ(RowNames(), (std::vector<std::wstring>{kNetName, kCameraName, kLanName}));
  for (const wchar_t* name : {kNetName, kCameraName, kLanName}) EXPECT_EQ(SwitchImage(name), L"IDI_BTN_ON") << name;
  EXPECT_EQ(Title(), L"IDS_PRIVACY_PROTECT_TITEL_OPEN");
  EXPECT_EQ(TitleIcon(), L"IDI_ICON_OK");
  EXPECT_EQ(reports_, std::vector<std::wstring>{L"tab_invades"});
  SaveScreenshot(L"guard-page-on");

  // Every showing of the tab is reported, not only the first.
  ClickTab(kExamineIndex);
  ClickTab(kPrivacyGuardIndex);
  EXPECT_EQ(reports_, (std::vector<std::wstring>{L"tab_invades", L"tab_invades"}));
}

TEST_F(GuardPageTest, ALanProtectionThisMachineCannotRunHasNoRow) {
  ASSERT_TRUE(WriteMachineDword(lattice::kLatticeKey, lattice::kSupportedValue, 0));
  OpenPage();
  EXPECT_EQ(RowNames(), (std::vector<std::wstring>{kNetName, kCameraName}));
  SaveScreenshot(L"guard-page-without-lan");
}

TEST_F(GuardPageTest, TheTitleFollowsNetworkProtectionAlone) {
  SetState(kCameraValue, 1);
  SetState(kLanValue, 1);
  OpenPage();
  EXPECT_EQ(Title(), L"IDS_PROTECT_TITEL_OPEN_NOT");
  EXPECT_EQ(TitleIcon(), L"IDI_ICON_ERROR");
  EXPECT_EQ(SwitchImage(kNetName), L"IDI_BTN_OFF");

  ClickSwitch(kNetName);
  EXPECT_EQ(State(kNetValue), 1u);
  EXPECT_EQ(SwitchImage(kNetName), L"IDI_BTN_ON");
  EXPECT_EQ(Title(), L"IDS_PRIVACY_PROTECT_TITEL_OPEN");
  EXPECT_EQ(TitleIcon(), L"IDI_ICON_OK");

  // Camera and LAN going off leave the title as it is.
  ClickSwitch(kCameraName);
  ClickSwitch(kLanName);
  EXPECT_EQ(State(kCameraValue), 0u);
  EXPECT_EQ(State(kLanValue), 0u);
  EXPECT_EQ(Title(), L"IDS_PRIVACY_PROTECT_TITEL_OPEN");
  EXPECT_EQ(announcements_, 3);
  EXPECT_TRUE(asked_.empty()) << "switching off never asks";
}

TEST_F(GuardPageTest, SwitchingLanProtectionOnAsksFirst) {
  const struct {
    bool driverInstalled;
    const wchar_t* shot;
  } cases[] = {{false, L"guard-page-lan-question"}, {true, L"guard-page-lan-question-driver-installed"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    SetState(kLanValue, 0);
    if (c.driverInstalled) SetDriverInstalled();
    if (!dialog_) OpenPage();
    asked_.clear();
    restartQuestions_.clear();
    const BoxSeen seen = ClickSwitchAndAnswer(kLanName, msgbox::kFirstButtonId, c.shot);

    ASSERT_EQ(asked_.size(), 1u);
    const std::wstring expected =
        std::wstring(kLanQuestion) + (c.driverInstalled ? L"" : std::wstring(L"\n") + kDriverNote);
    EXPECT_EQ(asked_[0].text, expected);
    EXPECT_EQ(asked_[0].caption, L"QorVelamen");
    EXPECT_EQ(asked_[0].type, static_cast<UINT>(MB_OKCANCEL));
    EXPECT_EQ(asked_[0].owner, window());
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(EndsWith(seen.message, kLanQuestion)) << "the box shows the question";
    EXPECT_EQ(seen.detailShown, !c.driverInstalled);
    if (!c.driverInstalled) {
      EXPECT_TRUE(EndsWith(seen.detail, kDriverNote));
    }

    EXPECT_EQ(State(kLanValue), 1u);
    EXPECT_EQ(SwitchImage(kLanName), L"IDI_BTN_ON");
    // Installing the driver needs a restart, which the service asks about.
    EXPECT_EQ(restartQuestions_.size(), c.driverInstalled ? 0u : 1u);
  }
}

TEST_F(GuardPageTest, DecliningTheQuestionLeavesEverythingAsItWas) {
  OpenPage();
  const std::wstring titleBefore = Title();
  // The second button and the caption's close button both decline.
  for (LONG answer : {msgbox::kCancelButtonId, msgbox::kCaptionCloseId}) {
    SCOPED_TRACE(answer);
    const BoxSeen seen = ClickSwitchAndAnswer(kLanName, answer, nullptr);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(State(kLanValue), 0u);
    EXPECT_EQ(ReadMachineDword(lattice::kLatticeKey, lattice::kDriverInstalledValue), 0u) << "no driver installed";
    EXPECT_EQ(SwitchImage(kLanName), L"IDI_BTN_OFF");
    EXPECT_EQ(Title(), titleBefore);
  }
  EXPECT_EQ(asked_.size(), 2u);
  EXPECT_EQ(announcements_, 0) << "nothing switched, nothing announced";
  EXPECT_TRUE(restartQuestions_.empty());
  EXPECT_EQ(restart_.restarts, 0);
  SaveScreenshot(L"guard-page-off");
}

TEST_F(GuardPageTest, WithoutAMessageBoxLanProtectionStaysOff) {
  OpenPage();
  unseenAnswer_ = -1;  // what the box service answers when it can show nothing
  ClickSwitch(kLanName);
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(State(kLanValue), 0u);
  EXPECT_EQ(announcements_, 0);
}

TEST_F(GuardPageTest, ASwitchInAnotherProcessRefreshesThePage) {
  OpenPage();
  ASSERT_EQ(Title(), L"IDS_PROTECT_TITEL_OPEN_NOT");
  const auto code = test::RunProgram(TestProgram(L"guard_switch_host.exe"),
                                     L"\"" + registry_.root() + L"\" \"" + test::SuiteImageFolder() + L"\" 0 1", 20000);
  ASSERT_EQ(code, std::optional<DWORD>(0));
  EXPECT_TRUE(test::PumpUntil([&] { return Title() == L"IDS_PRIVACY_PROTECT_TITEL_OPEN"; }, 5000));
  EXPECT_EQ(TitleIcon(), L"IDI_ICON_OK");
  EXPECT_EQ(SwitchImage(kNetName), L"IDI_BTN_ON");
  EXPECT_EQ(announcements_, 0) << "the page itself switched nothing";
}

// Real X input: the pointer goes where the snapshot says the switch is, so
// the switch must be where it is drawn and take a click through the list row
// it sits in.
TEST_F(GuardPageTest, ARealClickOnASwitchSwitchesIt) {
  OpenPage();
  ::SetForegroundWindow(window());
  test::PumpUntil([] { return false; }, 300);
  const std::optional<RowView> row = Row(kNetName);
  ASSERT_TRUE(row);
  ASSERT_GT(row->switchRect.right, 0);
  ASSERT_TRUE(test::RealClickAt(test::CentreOf(row->switchRect)));
  EXPECT_TRUE(test::PumpUntil([] { return State(kNetValue) == 1; }, 5000));
  test::PumpUntil([&] { return SwitchImage(kNetName) == L"IDI_BTN_ON"; }, 2000);
  EXPECT_EQ(SwitchImage(kNetName), L"IDI_BTN_ON");
  EXPECT_EQ(Title(), L"IDS_PRIVACY_PROTECT_TITEL_OPEN");
  EXPECT_EQ(announcements_, 1);
  SaveScreenshot(L"guard-page-hover", true);
}

TEST_F(GuardPageTest, TheRefreshCommandPicksUpALibraryInstalledLater) {
  // A program folder without the firewall-state library yet.
  programFolder_ = std::make_unique<test::ScratchFolder>();
  UseProgramFolder(programFolder_->path().wstring());
  SetState(kNetValue, 1);
  OpenPage();
  EXPECT_EQ(Title(), L"IDS_PROTECT_TITEL_OPEN_NOT");
  EXPECT_EQ(SwitchImage(kNetName), L"IDI_BTN_OFF");

  std::filesystem::copy_file(std::filesystem::path(test::SuiteImageFolder()) / L"sentinel" / L"Qorbastion.dll",
                             programFolder_->path() / L"Qorbastion.dll");
  page_->OnSiteEvent(WM_COMMAND, kGuardRefreshCommand, 0, nullptr);
  EXPECT_EQ(Title(), L"IDS_PRIVACY_PROTECT_TITEL_OPEN");
  EXPECT_EQ(SwitchImage(kNetName), L"IDI_BTN_ON");
}

}  // namespace
}  // namespace velamen
