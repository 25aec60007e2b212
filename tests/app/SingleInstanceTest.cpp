// The real program against a first instance played by this test process.

#include <gtest/gtest.h>

#include "app/MainWindowRun.h"
#include "app/SingleInstance.h"
#include "common/UniqueHandle.h"
#include "suite/reririd/TrayContract.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWindow.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

constexpr DWORD kRunTimeoutMs = 30000;
constexpr DWORD kExitStartupFailed = static_cast<DWORD>(-1);

TEST(SingleInstanceTest, ASecondStartBringsTheFirstWindowBackAndEndsWithMinusOne) {
  const std::wstring image = test::SuiteImageFolder();
  ASSERT_FALSE(image.empty());
  const std::wstring program = image + L"\\sentinel\\Zeradoredavezi.exe";
  // Stands in for a running tray, so the program starts none.
  ScopedWindow tray = test::CreateTestWindow(tray::kTrayWindowClass, &::DefWindowProcW, WS_POPUP);
  ASSERT_TRUE(tray);

  // Alone, the program runs its whole start-up and opens its main window,
  // whose closing ends the run with 0.
  {
    ScopedHandle alone = test::StartProgram(program, L"");
    ASSERT_TRUE(alone);
    const HWND window = test::WaitForWindowOf(alone.get(), kMainWindowClass, kRunTimeoutMs);
    if (window == nullptr) ::TerminateProcess(alone.get(), 1);
    ASSERT_NE(window, nullptr);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(std::optional<DWORD>(0), test::WaitForExit(alone.get(), kRunTimeoutMs));
  }

  ScopedHandle mutex(::CreateMutexW(nullptr, TRUE, kSingleInstanceMutex));
  ASSERT_TRUE(mutex);
  ASSERT_NE(static_cast<DWORD>(ERROR_ALREADY_EXISTS), ::GetLastError()) << "another first instance is running";
  ScopedWindow first = test::CreateTestWindow(kMainWindowClass, &::DefWindowProcW, WS_OVERLAPPEDWINDOW | WS_MINIMIZE);
  ASSERT_TRUE(first);
  ::ShowWindow(first.get(), SW_SHOWMINNOACTIVE);
  ASSERT_TRUE(::IsIconic(first.get()));

  EXPECT_EQ(std::optional<DWORD>(kExitStartupFailed), test::RunProgram(program, L"", kRunTimeoutMs));
  EXPECT_FALSE(::IsIconic(first.get()));
  EXPECT_TRUE(::IsWindowVisible(first.get()));
  EXPECT_EQ(first.get(), ::GetForegroundWindow());
}

}  // namespace
}  // namespace velamen
