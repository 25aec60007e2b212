// The program starts the suite's tray only when it is not running, and the
// main window watches for a tray it started so that the file-privacy
// component is registered again once the tray is up.
#include <gtest/gtest.h>

#include <atomic>

#include "app/MainDlg.h"
#include "app/TrayLaunch.h"
#include "suite/reririd/TrayContract.h"
#include "tests/mainwindow/TestSkin.h"
#include "tests/support/TestWindow.h"
#include "tests/skinhost/EngineLoader.h"
#include "tests/support/SuiteImage.h"
#include "ui/MessageLoop.h"
#include "ui/SkinPaths.h"
#include "ui/UiRoot.h"

namespace velamen {
namespace {

using skinhost::test::PumpUntil;

// Upper bound for each PumpUntil wait on the dialog's registrations.
constexpr DWORD kWaitMs = 5000;

// A popup window of the tray's window class that lives as long as the returned ScopedWindow; the
// tests create it to make the tray look running.
ScopedWindow FakeTrayWindow() {
  return test::CreateTestWindow(tray::kTrayWindowClass, &::DefWindowProcW, WS_POPUP);
}

TEST(TrayLaunchTest, ARunningTrayIsNeitherStartedAgainNorWatched) {
  const ScopedWindow tray = FakeTrayWindow();
  ASSERT_TRUE(tray);
  EXPECT_FALSE(ClaimTrayLaunch());
  EXPECT_FALSE(TrayStartedByThisProgram());
}

TEST(TrayLaunchTest, AMissingTrayIsStartedAndWatched) {
  // Precondition: no tray window exists, otherwise the claim would be refused as in the test
  // above.
  ASSERT_EQ(::FindWindowW(tray::kTrayWindowClass, nullptr), nullptr);
  EXPECT_TRUE(ClaimTrayLaunch());
  EXPECT_TRUE(TrayStartedByThisProgram());
}

class TrayWatchTest : public ::testing::Test {
 protected:
  // Every fixture test needs the published UI root, so a failed skin load stops the test here.
  void SetUp() override { ASSERT_TRUE(test::LoadTestSkin(loader_, test::SuiteImageFolder())); }
  void TearDown() override {
    // The dialog is destroyed first so the published root is still in place while its window tears
    // down.
    dialog_.reset();
    PublishProcessUiRoot(nullptr);
  }

  HWND Open(bool trayStartedByThisRun) {
    MainDlgEnvironment environment;
    environment.layoutFolder = LayoutFolderFor(test::SuiteImageFolder());
    environment.trayStartedByThisRun = trayStartedByThisRun;
    // Counts every call to register with the tray; the tests pump until this reaches an expected
    // value.
    environment.registerWithTray = [this] { ++registrations_; };
    dialog_ = std::make_unique<CMainDlg>(std::move(environment));
    return dialog_->Create(loop_);
  }

  skinhost::test::EngineLoader loader_;
  MessageLoop loop_;
  std::unique_ptr<CMainDlg> dialog_;
  std::atomic<int> registrations_{0};
};

TEST_F(TrayWatchTest, WithTheTrayAlreadyRunningNoWatchTimerRuns) {
  const HWND window = Open(false);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return registrations_ == 1; }, kWaitMs));
  // KillTimer fails when the window has no timer with that id, so false shows that the watch timer
  // was never set.
  EXPECT_FALSE(::KillTimer(window, kTrayRetryTimer)) << "no watch timer was set";
}

TEST_F(TrayWatchTest, TheWatchRegistersAgainOnceTheTrayItStartedIsUp) {
  const HWND window = Open(true);
  ASSERT_NE(window, nullptr);
  // Opening registers once, whoever started the tray.
  ASSERT_TRUE(PumpUntil([&] { return registrations_ == 1; }, kWaitMs));

  // A tick while the tray is still missing only counts.
  ::SendMessageW(window, WM_TIMER, kTrayRetryTimer, 0);
  EXPECT_FALSE(PumpUntil([&] { return registrations_ > 1; }, 200));

  const ScopedWindow tray = FakeTrayWindow();
  ASSERT_TRUE(tray);
  ::SendMessageW(window, WM_TIMER, kTrayRetryTimer, 0);
  // With a tray window now present, the next tick registers a second time.
  ASSERT_TRUE(PumpUntil([&] { return registrations_ == 2; }, kWaitMs));
  // KillTimer failing here shows the watch removed its own timer after that registration.
  EXPECT_FALSE(::KillTimer(window, kTrayRetryTimer)) << "the watch ends with the tray up";
}

}  // namespace
}  // namespace velamen
