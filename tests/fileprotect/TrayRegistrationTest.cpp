#include "fileprotect/FilePrivacyEngine.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/RegKey.h"
#include "suite/reririd/TrayContract.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScratchRegistry.h"

namespace velamen {
namespace {

constexpr wchar_t kPluginKey[] = L"SOFTWARE\\QorSafe\\nmx\\FilePrivacy";

// What a window of the tray's class was sent.
struct Received {
  ULONG_PTR signature = 0;
  DWORD bytes = 0;
  tray::LoadPluginRequest request{};
  int requests = 0;
};
// A global, because the window procedure has no pointer back to the test.
Received received;

LRESULT CALLBACK TrayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COPYDATA) return ::DefWindowProcW(window, message, wParam, lParam);
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  received.signature = data->dwData;
  received.bytes = data->cbData;
  // The request is copied only at exactly the expected size; otherwise it stays zeroed and the
  // memcmp below fails, while `bytes` still shows what came.
  if (data->cbData == sizeof(received.request)) std::memcpy(&received.request, data->lpData, data->cbData);
  ++received.requests;
  // The sender gets this value back as the result of its WM_COPYDATA send.
  return tray::kPluginLoaded;
}

// `engine` is the test's local engine; it outlives this thread because the test waits on the
// thread's handle before going on.
DWORD WINAPI RunRegistration(void* engine) {
  static_cast<FilePrivacyEngine*>(engine)->RegisterWithTray();
  return 0;
}

class TrayRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(registry_.ok()); }
  FilePrivacyEngine Engine() {
    return FilePrivacyEngine({suite_.path().wstring(), {}, [](const std::wstring&) { return ScopedModule(); }});
  }
  test::ScratchRegistry registry_;
  test::ScratchFolder suite_;
};

// The tray window stands in for the real tray (no other test on the desktop
// runs one while this one holds the desktop lock). The request is sent from
// another thread, as at the main window's start, while this one answers.
TEST_F(TrayRegistrationTest, RegistersThePluginAndAsksTheTrayToLoadIt) {
  WNDCLASSW registration = {};
  registration.lpfnWndProc = &TrayProc;
  registration.hInstance = ::GetModuleHandleW(nullptr);
  registration.lpszClassName = tray::kTrayWindowClass;
  ::RegisterClassW(&registration);
  suite_.WriteFile(L"sentinel\\FilePrivacy.nmx", "x");
  FilePrivacyEngine engine = Engine();

  {
    // No tray window yet: nothing is registered.
    engine.RegisterWithTray();
    RegKey key;
    EXPECT_NE(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, kPluginKey, KEY_READ));
  }

  const ScopedWindow trayWindow(::CreateWindowExW(0, tray::kTrayWindowClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                                  nullptr, registration.hInstance, nullptr));
  ASSERT_TRUE(trayWindow);
  const ScopedHandle thread(::CreateThread(nullptr, 0, &RunRegistration, &engine, 0, nullptr));
  ASSERT_TRUE(thread);
  HANDLE registrationThread = thread.get();
  for (;;) {
    // Wakes with WAIT_OBJECT_0 when the thread ends, or WAIT_OBJECT_0 + 1 when messages arrive;
    // any other result, such as the 20-second timeout, fails the assertion. The sent WM_COPYDATA
    // reaches TrayProc only while this thread pumps, so without the loop the registration thread
    // would stay blocked in its send.
    const DWORD wait = ::MsgWaitForMultipleObjects(1, &registrationThread, FALSE, 20000, QS_ALLINPUT);
    if (wait == WAIT_OBJECT_0) break;
    ASSERT_EQ(WAIT_OBJECT_0 + 1, wait) << "the registration did not end";
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
  }

  RegKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, kPluginKey, KEY_READ));
  DWORD startType = 0;
  std::wstring imagePath;
  EXPECT_EQ(ERROR_SUCCESS, key.ReadDword(L"StartType", &startType));
  EXPECT_EQ(1u, startType);
  EXPECT_EQ(ERROR_SUCCESS, key.ReadString(L"ImagePath", &imagePath));
  EXPECT_EQ(L"sentinel\\FilePrivacy.nmx", imagePath);

  // Exactly one request: a repeated send would fail here.
  ASSERT_EQ(1, received.requests);
  EXPECT_EQ(0x4C4F504Cu, received.signature);
  EXPECT_EQ(244u, received.bytes);
  const tray::LoadPluginRequest expected = tray::MakeLoadPluginRequest(L"FilePrivacy");
  EXPECT_EQ(244u, received.request.size);
  // The whole structure is compared, so the bytes after the name must match the zero fill that
  // MakeLoadPluginRequest gives.
  EXPECT_EQ(0, std::memcmp(&expected, &received.request, sizeof(expected))) << "the name, zero-filled after it";
}

}  // namespace
}  // namespace velamen
