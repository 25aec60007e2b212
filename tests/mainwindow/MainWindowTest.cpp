// The main window end to end: the built UI host draws it from the skin's
// layouts in the suite image; tab switching goes through clicks on the
// elements, announcements come from other processes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/MainDlg.h"
#include "clean/CleanPrivacyPage.h"
#include "fileprotect/DataProtectionPage.h"
#include "guard/PrivacyGuardPage.h"
#include "privacycheck/ExaminePage.h"
#include "ui/InternalPageFunctionImpl.h"
#include "ui/MessageLoop.h"
#include "ui/PageLayout.h"
#include "ui/SkinPaths.h"
#include "ui/UiRoot.h"
#include "suite/reririd/TrayContract.h"
#include "tests/mainwindow/TestSkin.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWindow.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

using skinhost::test::EngineLoader;
using skinhost::test::PumpUntil;

// Per-page tallies a CountingPage updates through a pointer; the fixture keeps one per tab in
// counts_ so tests compare all four at once.
struct PageCounts {
  int created = 0;
  int refreshed = 0;
  int wheeled = 0;
};

// A page that counts what the window asks of it and builds the real frame.
class CountingPage final : public CInternalPageFunctionImpl<CountingPage> {
 public:
  // index is the tab position, kept as text for the close and destroy records; counts and endings
  // must outlive the page, which holds because the fixture declares them before dialog_, so they
  // are destroyed after it.
  CountingPage(ISkinRoot* uiRoot, const wchar_t* title, std::wstring layout, size_t index, PageCounts* counts,
               std::vector<std::wstring>* endings)
      : CInternalPageFunctionImpl(uiRoot, title, title, nullptr),
        layout_(std::move(layout)),
        index_(std::to_wstring(index)),
        counts_(counts),
        endings_(endings) {}
  // Records destruction with the tab index, letting the close test check that each page is closed
  // before it is destroyed.
  ~CountingPage() override { endings_->push_back(L"destroy " + index_); }

  int OnCreatePage(ISkinRoot* uiRoot, ISkinElement* content, void*) override {
    ++counts_->created;
    // Counts the creation even when the layout fails to build; the result is 1 only when
    // BuildPageLayout succeeds.
    return BuildPageLayout(uiRoot, content, layout_) ? 1 : 0;
  }
  void Refresh() override { ++counts_->refreshed; }
  LRESULT OnEvent(LPCWSTR name, WPARAM, LPARAM) override {
    // Counts only the event named OnMouseWheel; every event returns 0.
    if (std::wstring(name) == L"OnMouseWheel") ++counts_->wheeled;
    return 0;
  }
  void OnClose() override { endings_->push_back(L"close " + index_); }

 private:
  std::wstring layout_;
  std::wstring index_;
  PageCounts* counts_;
  std::vector<std::wstring>* endings_;
};

// Titles and layout files in tab order; index i here is the tab index, the counts_ slot and the
// index a CountingPage records.
constexpr std::array<const wchar_t*, 4> kTitles = {L"隐私体检", L"隐私清理", L"数据护盾", L"入侵防护"};
constexpr std::array<const wchar_t*, 4> kLayouts = {CExaminePage::kLayoutFile, CCleanPrivacyPage::kLayoutFile,
                                                    CDataProtectionPage::kLayoutFile, CPrivacyGuardPage::kLayoutFile};

// Path of a program beside the running test executable: everything after the last backslash is
// replaced by name.
std::wstring TestProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

// The image folder is quoted so that a path with spaces stays one argument for the host.
std::wstring HostArguments(const wchar_t* rest) {
  return L"\"" + test::SuiteImageFolder() + L"\" " + rest;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(test::SuiteImageFolder().empty());
    ASSERT_TRUE(test::LoadTestSkin(loader_, test::SuiteImageFolder()));
    MainDlgEnvironment environment;
    environment.layoutFolder = LayoutFolderFor(test::SuiteImageFolder());
    // Called with the dialog's UI root and layout folder; each page gets its own counts_ slot,
    // shares endings_, and loads folder plus kLayouts[i].
    environment.makePages = [this](ISkinRoot* uiRoot, const std::wstring& folder) {
      std::vector<FunctionPage> pages;
      for (size_t i = 0; i < kTitles.size(); ++i) {
        // As the program's own pages: all but the privacy check refresh on a protection change.
        pages.push_back({new CountingPage(uiRoot, kTitles[i], folder + kLayouts[i], i, &counts_[i], &endings_), i != 0});
      }
      return pages;
    };
    dialog_ = std::make_unique<CMainDlg>(std::move(environment));
    // A null window fails the test here, before any case runs against it.
    ASSERT_NE(dialog_->Create(loop_), nullptr);
  }
  // Destroys the dialog first, then clears the published UI root, so the next test starts with no
  // root left by this one.
  void TearDown() override {
    dialog_.reset();
    PublishProcessUiRoot(nullptr);
  }

  HWND window() const { return dialog_->window(); }

  // Clicks tab item `index` as the mouse does and waits for the switch.
  void ClickTab(int index) {
    ComPtr<IElementSnapshot> snapshot;
    ASSERT_TRUE(SUCCEEDED(loader_.automation()->Snapshot(window(), snapshot.Put())));
    int seen = -1;
    for (UINT i = 0; i < snapshot->GetCount(); ++i) {
      wchar_t kind[32] = {};
      snapshot->GetKind(i, kind, ARRAYSIZE(kind));
      // seen counts only tabitem elements, so index is a position among tabs, not among all the
      // elements in the snapshot.
      if (std::wstring(kind) != L"tabitem" || ++seen != index) continue;
      wchar_t path[64] = {};
      snapshot->GetPath(i, path, ARRAYSIZE(path));
      ASSERT_TRUE(SUCCEEDED(loader_.automation()->Click(window(), path)));
      // Waits up to 3000 ms for current() to reach index; the result is not asserted, and the
      // checks that follow show a missed switch.
      PumpUntil([&] { return dialog_->functions()->current() == index; }, 3000);
      // Whatever else the click queued runs before the checks.
      PumpUntil([] { return false; }, 100);
      return;
    }
    FAIL() << "no tab item " << index;
  }

  // Whether the page title label of `index` is shown (the frame's title
  // carries a style block, the tab label does not).
  bool PageTitleShown(size_t index) {
    ComPtr<IElementSnapshot> snapshot;
    if (FAILED(loader_.automation()->Snapshot(window(), snapshot.Put()))) return false;
    // The frame title ends with the style block's closing tag followed by the title, which the
    // plain tab label lacks; for index 1, only a text ending in [/.] plus the second title
    // matches.
    const std::wstring suffix = std::wstring(L"[/.]") + kTitles[index];
    for (UINT i = 0; i < snapshot->GetCount(); ++i) {
      wchar_t text[256] = {};
      snapshot->GetText(i, text, ARRAYSIZE(text));
      const std::wstring value = text;
      SkinElementInfo info{};
      // The first element with that suffix decides; when none has it, the title counts as not
      // shown.
      if (value.size() >= suffix.size() && value.compare(value.size() - suffix.size(), suffix.size(), suffix) == 0 &&
          snapshot->GetInfo(i, &info)) {
        return info.shown != FALSE;
      }
    }
    return false;
  }

  EngineLoader loader_;
  MessageLoop loop_;
  std::array<PageCounts, 4> counts_{};
  std::vector<std::wstring> endings_;
  std::unique_ptr<CMainDlg> dialog_;
};

TEST_F(MainWindowTest, OpensCentredAtItsLayoutSizeOnThePrivacyCheck) {
  RECT frame{};
  ::GetWindowRect(window(), &frame);
  // The window is 960 by 640 with no caption, centred within a pixel on the primary monitor's work
  // area.
  EXPECT_EQ(frame.right - frame.left, 960);
  EXPECT_EQ(frame.bottom - frame.top, 640);
  EXPECT_EQ(::GetWindowLongPtrW(window(), GWL_STYLE) & WS_CAPTION, 0);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(window(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  EXPECT_NEAR((frame.left + frame.right) / 2, (monitor.rcWork.left + monitor.rcWork.right) / 2, 1);
  EXPECT_NEAR((frame.top + frame.bottom) / 2, (monitor.rcWork.top + monitor.rcWork.bottom) / 2, 1);
  wchar_t title[64] = {};
  ::GetWindowTextW(window(), title, ARRAYSIZE(title));
  EXPECT_STREQ(title, L"QorVelamen");

  // The window opens on the examine tab with only that page created; the others wait for their
  // first selection.
  EXPECT_EQ(dialog_->functions()->current(), kExamineIndex);
  EXPECT_EQ(counts_[0].created, 1);
  for (size_t i = 1; i < counts_.size(); ++i) EXPECT_EQ(counts_[i].created, 0) << i;
  EXPECT_TRUE(PageTitleShown(0));
}

TEST_F(MainWindowTest, FirstSelectionCreatesThePageOnceAndReselectingDoesNothing) {
  ClickTab(kCleanPrivacyIndex);
  EXPECT_EQ(counts_[1].created, 1);
  EXPECT_TRUE(PageTitleShown(1));
  EXPECT_FALSE(PageTitleShown(0));
  EXPECT_TRUE(dialog_->functions()->page(kExamineIndex)->IsHidden());

  // Clicking the current tab and then going back and forth builds no page twice: created stays 1,
  // 1, 0, 0.
  ClickTab(kCleanPrivacyIndex);
  ClickTab(kExamineIndex);
  ClickTab(kCleanPrivacyIndex);
  const std::array<int, 4> expected = {1, 1, 0, 0};
  for (size_t i = 0; i < counts_.size(); ++i) EXPECT_EQ(counts_[i].created, expected[i]) << i;
  EXPECT_TRUE(PageTitleShown(1));
  EXPECT_FALSE(PageTitleShown(0));

  ClickTab(kPrivacyGuardIndex);
  EXPECT_EQ(counts_[3].created, 1);
  EXPECT_TRUE(PageTitleShown(3));
  EXPECT_FALSE(PageTitleShown(1));
}

TEST_F(MainWindowTest, StateBroadcastFromAnotherProcessRefreshesCreatedProtectionPagesOnly) {
  ClickTab(kDataProtectionIndex);
  ClickTab(kExamineIndex);
  // Another process broadcasts the registered state-change message; of the two created pages,
  // examine and data protection, only data protection is marked to refresh.
  const auto code = test::RunProgram(TestProgram(L"mainwindow_host.exe"),
                                     HostArguments(L"broadcast QorProtect_StateChg"), 20000);
  ASSERT_EQ(code, std::optional<DWORD>(0));
  EXPECT_TRUE(PumpUntil([&] { return counts_[2].refreshed > 0; }, 5000));
  // A further 200 ms of pumping, so that a second refresh, or one reaching another page, would
  // show in the counts.
  PumpUntil([] { return false; }, 200);
  const std::array<int, 4> expected = {0, 0, 1, 0};
  for (size_t i = 0; i < counts_.size(); ++i) EXPECT_EQ(counts_[i].refreshed, expected[i]) << i;
}

TEST_F(MainWindowTest, MouseWheelReachesEveryCreatedPageShownOrNot) {
  ClickTab(kPrivacyGuardIndex);
  RECT frame{};
  ::GetWindowRect(window(), &frame);
  ::SendMessageW(window(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(frame.left + 400, frame.top + 300));
  const std::array<int, 4> expected = {1, 0, 0, 1};
  for (size_t i = 0; i < counts_.size(); ++i) EXPECT_EQ(counts_[i].wheeled, expected[i]) << i;
}

TEST_F(MainWindowTest, CloseButtonClosesThenDestroysEveryPageInOrderAndQuits) {
  ClickTab(kCleanPrivacyIndex);
  // Only pages 0 and 1 were selected, yet all four appear in the endings: each is closed then
  // destroyed, one page at a time in tab order.
  ASSERT_TRUE(SUCCEEDED(loader_.automation()->ClickById(window(), kMainCloseButtonId)));
  bool quit = false;
  const DWORD start = ::GetTickCount();
  // The test pumps by itself so that it sees WM_QUIT; quit must come within 5000 ms with code 0,
  // after which the dialog has neither window nor pages.
  while (!quit && ::GetTickCount() - start < 5000) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quit = true;
        EXPECT_EQ(message.wParam, 0u);
      }
      ::DispatchMessageW(&message);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  EXPECT_TRUE(quit);
  EXPECT_EQ(dialog_->window(), nullptr);
  const std::vector<std::wstring> expected = {L"close 0",   L"destroy 0", L"close 1",   L"destroy 1",
                                              L"close 2",   L"destroy 2", L"close 3",   L"destroy 3"};
  EXPECT_EQ(endings_, expected);
  EXPECT_EQ(dialog_->functions()->count(), 0u);
}

TEST_F(MainWindowTest, MinimiseButtonMinimises) {
  ASSERT_TRUE(SUCCEEDED(loader_.automation()->ClickById(window(), kMainMinimizeButtonId)));
  EXPECT_TRUE(PumpUntil([&] { return ::IsIconic(window()) != FALSE; }, 3000));
}

// --- The window in a process of its own ---

LRESULT CALLBACK TrayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Default handling only: the host is expected to react to this window through its class being
  // present.
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// A host left running by a failed check would hold the single-instance
// mutex for the cases after it: it ends with its case.
struct HostProcess {
  HostProcess() = default;
  HostProcess(HostProcess&&) = default;
  // Kills a host still running, with exit code 1, and leaves one that has already exited alone;
  // the move constructor lets StartHost return it.
  ~HostProcess() {
    if (process && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT) ::TerminateProcess(process.get(), 1);
  }
  ScopedHandle process;
  HWND window = nullptr;
};

// Starts the host in window mode and waits up to 30 s for its main window; window stays null if
// the process did not start or no window appeared.
HostProcess StartHost() {
  HostProcess host;
  host.process = test::StartProgram(TestProgram(L"mainwindow_host.exe"), HostArguments(L"window"));
  if (host.process) host.window = test::WaitForWindowOf(host.process.get(), kMainWindowClass, 30000);
  return host;
}

// Announces the tray's end to the window and waits until the window has
// handled it: its result, or nothing when the program ended meanwhile.
std::optional<LRESULT> AnnounceTrayExit(HWND window) {
  DWORD_PTR result = 0;
  // SendMessageTimeout returns 0 when the send times out or fails, and that case becomes nullopt
  // instead of a result.
  if (!::SendMessageTimeoutW(window, ::RegisterWindowMessageW(tray::kTrayExitMessage), 0, 0, SMTO_NORMAL, 10000,
                             &result)) {
    return std::nullopt;
  }
  return static_cast<LRESULT>(result);
}

TEST(ProgramIconTest, TheProgramCarriesTheIconItsWindowAsksForAtTheShellsSizes) {
  // The icon resource must hold an image of each shell size; the width of the colour bitmap shows
  // whether the icon loaded at the size asked or was scaled.
  const std::wstring program = test::SuiteImageFolder() + L"\\sentinel\\Zeradoredavezi.exe";
  const ScopedModule module(
      ::LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  ASSERT_TRUE(module);
  for (const int size : {16, 32, 48, 256}) {
    SCOPED_TRACE(size);
    const ScopedIcon icon(static_cast<HICON>(
        ::LoadImageW(module.get(), MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(icon.get(), &info));
    BITMAP colour{};
    ::GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, size) << "an image of that size, not a scaled one";
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
  }
}

TEST(MainWindowProcess, TrayExitEndsTheProgramOnceTheTrayWindowIsGone) {
  // A test window of the tray's class stands in for the tray.
  ScopedWindow trayWindow = test::CreateTestWindow(tray::kTrayWindowClass, &TrayProc, WS_OVERLAPPEDWINDOW);
  ASSERT_TRUE(trayWindow);
  HostProcess host = StartHost();
  ASSERT_NE(host.window, nullptr);

  // The tray stays: after the grace second the program keeps running.
  EXPECT_EQ(AnnounceTrayExit(host.window), std::optional<LRESULT>(1)) << "a check starts";
  // The first announcement starts a check, result 1; the tray stays, so the host is still running
  // 2500 ms later.
  EXPECT_EQ(test::WaitForExit(host.process.get(), 2500), std::nullopt);

  // The tray goes during the grace second: the check ends the program. A
  // test process stalled past the second lets the check find the tray still
  // there; the program then runs on and the tray goes again in a new check.
  for (int attempt = 1;; ++attempt) {
    if (!trayWindow) trayWindow = test::CreateTestWindow(tray::kTrayWindowClass, &TrayProc, WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(trayWindow);
    // announced is taken before the send, so the elapsed time includes the whole send; removing
    // the tray within kTrayExitGraceMs of it must end the host with 0.
    const ULONGLONG announced = ::GetTickCount64();
    ASSERT_EQ(AnnounceTrayExit(host.window), std::optional<LRESULT>(1)) << "a check starts";
    trayWindow.reset();
    const bool withinTheGrace = ::GetTickCount64() - announced < kTrayExitGraceMs;
    const std::optional<DWORD> exitCode = test::WaitForExit(host.process.get(), 5000);
    // Any exit must have code 0, even a late one; with neither, a fresh tray window is created and
    // the case is tried again, three attempts in all.
    if (withinTheGrace || exitCode) {
      EXPECT_EQ(exitCode, std::optional<DWORD>(0));
      break;
    }
    ASSERT_LT(attempt, 3) << "the tray never went within the grace second";
  }
}

TEST(MainWindowProcess, TrayExitWithoutTrayWindowEndsTheProgramAtOnce) {
  HostProcess host = StartHost();
  ASSERT_NE(host.window, nullptr);
  // With no tray window, the announcement must not return 1, so no check starts.
  EXPECT_NE(AnnounceTrayExit(host.window), std::optional<LRESULT>(1)) << "no check may start";
  // At once, not after a grace second: a tray window that shows up now
  // would keep a program that waited for its check.
  ScopedWindow trayWindow = test::CreateTestWindow(tray::kTrayWindowClass, &TrayProc, WS_OVERLAPPEDWINDOW);
  ASSERT_TRUE(trayWindow);
  // The host must exit with 0 within 10 s even though a tray window now exists.
  EXPECT_EQ(test::WaitForExit(host.process.get(), 10000), std::optional<DWORD>(0));
}

TEST(MainWindowProcess, SecondStartBringsTheMinimisedWindowBack) {
  HostProcess host = StartHost();
  ASSERT_NE(host.window, nullptr);
  ::PostMessageW(host.window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(PumpUntil([&] { return ::IsIconic(host.window) != FALSE; }, 5000));

  // A second host in window mode must end with 3, its second-run code, and bring the minimised
  // first window back visible and not iconic.
  const auto second = test::RunProgram(TestProgram(L"mainwindow_host.exe"), HostArguments(L"window"), 30000);
  EXPECT_EQ(second, std::optional<DWORD>(3));
  EXPECT_TRUE(PumpUntil([&] { return ::IsIconic(host.window) == FALSE && ::IsWindowVisible(host.window); }, 5000));

  ::PostMessageW(host.window, WM_CLOSE, 0, 0);
  // WM_CLOSE ends the first host with code 0.
  EXPECT_EQ(test::WaitForExit(host.process.get(), 10000), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace velamen
