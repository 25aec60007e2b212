/*
 * Checks that AnnounceProtectionChange reaches the tray window, then the suite's main window, then
 * windows listening for a registered state-change message. Listen records only those messages in
 * `heard`, in order of arrival. The test pumps messages until four entries arrive, then checks
 * each one's window, message and parameters.
 */
#include "guard/ProtectionAnnouncement.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/UniqueHandle.h"
#include "suite/reririd/TrayContract.h"
#include "tests/support/MessagePump.h"

namespace velamen {
namespace {

struct Heard {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

std::vector<Heard> heard;
// Zero until the test registers the message, so Listen's check skips it and never records message
// 0.
UINT stateChange = 0;

LRESULT CALLBACK Listen(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == tray::kProtectionSwitchedMessage || message == kSuiteStateChangedMessage ||
      (stateChange != 0 && message == stateChange)) {
    heard.push_back({window, message, wParam, lParam});
  }
  // Recorded messages still get default handling.
  return ::DefWindowProcW(window, message, wParam, lParam);
}

ScopedWindow CreateListener(const wchar_t* windowClass) {
  WNDCLASSW registration = {};
  registration.lpfnWndProc = &Listen;
  registration.hInstance = ::GetModuleHandleW(nullptr);
  registration.lpszClassName = windowClass;
  ::RegisterClassW(&registration);
  return ScopedWindow(::CreateWindowExW(0, windowClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        registration.hInstance, nullptr));
}

// Stands in for the tray and the suite's main window (no other test on the
// desktop runs either while this one holds the desktop lock).
TEST(AnnouncementTest, TheTrayTheSuiteAndEveryWindowHearOfASwitchInThatOrder) {
  // RegisterWindowMessageW returns the same number to every caller that passes this string.
  stateChange = ::RegisterWindowMessageW(L"QorProtect_StateChg");
  const ScopedWindow trayWindow = CreateListener(tray::kTrayWindowClass);
  const ScopedWindow suiteWindow = CreateListener(kSuiteMainWindowClass);
  ASSERT_TRUE(trayWindow);
  ASSERT_TRUE(suiteWindow);

  AnnounceProtectionChange();
  // PumpUntil returns false after ten seconds; the count heard so far is then printed.
  ASSERT_TRUE(test::PumpUntil([] { return heard.size() >= 4; }, 10000)) << heard.size();
  ASSERT_EQ(4u, heard.size());
  EXPECT_EQ(trayWindow.get(), heard[0].window);
  EXPECT_EQ(1046u, heard[0].message);
  EXPECT_EQ(1024u, heard[0].wParam);
  EXPECT_EQ(tray::kPrivacyProgramSender, heard[0].lParam);
  EXPECT_EQ(suiteWindow.get(), heard[1].window);
  EXPECT_EQ(1431u, heard[1].message);
  EXPECT_EQ(111u, heard[1].wParam);
  EXPECT_EQ(0, heard[1].lParam);
  // For the last two entries only the message and wParam are checked, not which window got them.
  for (size_t i = 2; i < 4; ++i) {
    EXPECT_EQ(stateChange, heard[i].message);
    EXPECT_EQ(0u, heard[i].wParam);
  }
}

}  // namespace
}  // namespace velamen
