// The suite's tray process itself: its window answers load requests, a
// second start ends at once, and its end is announced to every window, so
// it runs on a desktop of its own.
#include <gtest/gtest.h>

#include "common/UniqueHandle.h"
#include "suite/reririd/PluginHost.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWindow.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

// Every wait in this test, for the tray window, a reply or the tray's exit, is bounded by this
// many milliseconds, that is 20 seconds.
constexpr DWORD kTimeoutMs = 20000;

// The payload holds the request's address, not a copy of it, so the request must stay alive while
// the returned struct is sent.
COPYDATASTRUCT DataOf(tray::LoadPluginRequest& request) {
  return {tray::kLoadPluginSignature, sizeof(request), &request};
}

// A hidden popup window that records whether the registered tray-exit message reached it. The test
// builds it before starting the tray, so it already exists when the tray announces its end.
class ExitListener {
 public:
  // The message id comes from registering a name, so it is the same id any process gets for that
  // name. Storing this pointer as the window's user data lets the static Proc reach the object.
  ExitListener()
      : message_(::RegisterWindowMessageW(tray::kTrayExitMessage)),
        window_(test::CreateTestWindow(L"VelamenTrayExitListener", &Proc, WS_POPUP)) {
    ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  bool heard() const { return heard_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before the user data is set, such as those sent while the window is
    // created, find a null pointer and only reach the default procedure.
    auto* self = reinterpret_cast<ExitListener*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && message == self->message_) self->heard_ = true;
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  UINT message_;
  bool heard_ = false;
  // Declared after message_, so the id is already set when the window is created. Members are
  // destroyed in reverse order, so the window goes first.
  ScopedWindow window_;
};

// Returns the tray's reply, or -1 when the send fails or times out. SMTO_BLOCK keeps this thread
// from handling other messages while it waits.
LRESULT Send(HWND tray, COPYDATASTRUCT& data) {
  DWORD_PTR result = 99;
  if (!::SendMessageTimeoutW(tray, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_BLOCK, kTimeoutMs, &result)) {
    return -1;
  }
  return static_cast<LRESULT>(result);
}

TEST(TrayProcessTest, AnswersLoadRequestsRunsOnceAndAnnouncesItsEnd) {
  const std::wstring image = test::SuiteImageFolder();
  ASSERT_FALSE(image.empty());
  const std::wstring program = image + L"\\sentinel\\Reririd.exe";
  ExitListener listener;
  ScopedHandle process = test::StartProgram(program, L"");
  ASSERT_TRUE(process);
  const HWND tray = test::WaitForWindowOf(process.get(), tray::kTrayWindowClass, kTimeoutMs);
  ASSERT_NE(nullptr, tray) << "the tray window did not appear";

  // A well-formed request for a name that has no registration must reach the plugin lookup and be
  // answered as not registered.
  tray::LoadPluginRequest valid = tray::MakeLoadPluginRequest(L"VelamenTestNotRegistered");
  COPYDATASTRUCT validData = DataOf(valid);
  EXPECT_EQ(tray::kPluginNotRegistered, Send(tray, validData));
  tray::LoadPluginRequest malformed = tray::MakeLoadPluginRequest(L"FilePrivacy");
  // A zero size field alone is enough for the tray to reject an otherwise valid request.
  malformed.size = 0;
  COPYDATASTRUCT malformedData = DataOf(malformed);
  EXPECT_EQ(tray::kRequestRejected, Send(tray, malformedData));
  // The envelope claims 200 bytes instead of the request's exact size, while the request itself
  // stays intact.
  COPYDATASTRUCT shortData = validData;
  shortData.cbData = 200;
  EXPECT_EQ(tray::kRequestRejected, Send(tray, shortData));

  // A second start of the same program must end by itself with code 0 and leave the first tray's
  // window in place.
  EXPECT_EQ(std::optional<DWORD>(0), test::RunProgram(program, L"", kTimeoutMs));
  EXPECT_TRUE(::IsWindow(tray));

  ::PostMessageW(tray, WM_CLOSE, 0, 0);
  const std::optional<DWORD> exitCode = test::WaitForExit(process.get(), kTimeoutMs);
  // If the tray outlives the timeout it is killed so it cannot outlast the test, and the empty
  // exit code makes the next expectation fail.
  if (!exitCode) ::TerminateProcess(process.get(), 1);
  EXPECT_EQ(std::optional<DWORD>(0), exitCode);
  // The broadcast was posted before the tray ended; collect it.
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
  EXPECT_TRUE(listener.heard());
}

}  // namespace
}  // namespace velamen
