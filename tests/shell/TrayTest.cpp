/*
 * Tests of the tray's plug-in load protocol at three levels. Requests arrive as WM_COPYDATA
 * blocks, and ReadLoadPluginRequest accepts only the exact layout that MakeLoadPluginRequest
 * builds. PluginHost loads a requested plug-in only when its registry entry is enabled and its
 * image path is relative and stays within the suite folder. Finally the real tray program is
 * started and sent requests. A second start must exit at once, and the end of the first must be
 * broadcast through a registered window message that ExitListener records.
 */
#include <gtest/gtest.h>

#include "common/RegKey.h"
#include "suite/reririd/PluginHost.h"
#include "tests/shell/ChildProcess.h"
#include "tests/shell/TestWindow.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

// One 20-second limit serves the window wait, each send, the second run and the wait for exit.
constexpr DWORD kTimeoutMs = 20000;

COPYDATASTRUCT DataOf(tray::LoadPluginRequest& request) {
  // The block points at the caller's request and takes its full size, so the request must outlive
  // every use of the block.
  return {tray::kLoadPluginSignature, sizeof(request), &request};
}

// cbData of 243 and 248 are both refused, so only a size equal to sizeof the request passes. The
// size field inside the request must also match.
TEST(LoadPluginRequestTest, OnlyTheExactLayoutIsAccepted) {
  tray::LoadPluginRequest valid = tray::MakeLoadPluginRequest(L"FilePrivacy");
  COPYDATASTRUCT data = DataOf(valid);
  EXPECT_EQ(std::optional<std::wstring>(L"FilePrivacy"), tray::ReadLoadPluginRequest(data));

  struct Case {
    const char* what;
    void (*spoil)(COPYDATASTRUCT& data, tray::LoadPluginRequest& request);
  } cases[] = {
      {"signature", [](COPYDATASTRUCT& d, tray::LoadPluginRequest&) { d.dwData = 0x4C504F4C; }},
      {"short data", [](COPYDATASTRUCT& d, tray::LoadPluginRequest&) { d.cbData = 243; }},
      {"long data", [](COPYDATASTRUCT& d, tray::LoadPluginRequest&) { d.cbData = 248; }},
      {"no data", [](COPYDATASTRUCT& d, tray::LoadPluginRequest&) { d.lpData = nullptr; }},
      {"size field", [](COPYDATASTRUCT&, tray::LoadPluginRequest& r) { r.size = 240; }},
      {"empty name", [](COPYDATASTRUCT&, tray::LoadPluginRequest& r) { r.name[0] = L'\0'; }},
      {"unterminated name",
       [](COPYDATASTRUCT&, tray::LoadPluginRequest& r) {
         // Filling every element leaves no terminator anywhere in the array.
         for (wchar_t& c : r.name) c = L'a';
       }},
      {"bytes after the name", [](COPYDATASTRUCT&, tray::LoadPluginRequest& r) { r.name[60] = L'x'; }},
      {"path in the name", [](COPYDATASTRUCT&, tray::LoadPluginRequest& r) { r.name[3] = L'\\'; }},
  };
  for (const Case& c : cases) {
    // A fresh request for each case keeps one case's spoiling out of the next.
    tray::LoadPluginRequest request = tray::MakeLoadPluginRequest(L"FilePrivacy");
    COPYDATASTRUCT spoilt = DataOf(request);
    c.spoil(spoilt, request);
    EXPECT_EQ(std::nullopt, tray::ReadLoadPluginRequest(spoilt)) << c.what;
  }

  // A long name is cut so that its terminator still fits.
  tray::LoadPluginRequest longName = tray::MakeLoadPluginRequest(std::wstring(300, L'n'));
  COPYDATASTRUCT longData = DataOf(longName);
  // The 300-character name is cut to 119, and with its terminator it fills the 120-element name
  // array.
  EXPECT_EQ(std::optional<std::wstring>(std::wstring(119, L'n')), tray::ReadLoadPluginRequest(longData));
}

class PluginHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registry_.ok());
    ASSERT_FALSE(image_.empty());
  }
  // Each registration is a subkey named after the plug-in, holding a start type and an image path.
  void Register(const std::wstring& name, DWORD startType, const std::wstring& imagePath) {
    RegKey key;
    ASSERT_EQ(ERROR_SUCCESS,
              key.Create(HKEY_LOCAL_MACHINE, std::wstring(tray::kPluginRegistryRoot) + L"\\" + name, KEY_ALL_ACCESS));
    ASSERT_EQ(ERROR_SUCCESS, key.WriteDword(tray::kPluginStartTypeValue, startType));
    ASSERT_EQ(ERROR_SUCCESS, key.WriteString(tray::kPluginImagePathValue, imagePath));
  }
  LRESULT Request(tray::PluginHost& host, const std::wstring& name) {
    tray::LoadPluginRequest request = tray::MakeLoadPluginRequest(name);
    return host.HandleRequest(DataOf(request));
  }

  test::ScratchRegistry registry_;
  std::wstring image_ = test::SuiteImageFolder();
};

// A start type of 1 loads, and the name is matched without regard to case. A start type of 0
// answers the same as no registration. A path escaping with "..", an absolute path (even one
// inside the suite) and a missing file all fail to load.
TEST_F(PluginHostTest, LoadsOnlyPluginsRegisteredForRequestsInsideTheSuite) {
  Register(L"Version", 1, L"Diruzu.dll");
  Register(L"Disabled", 0, L"Diruzu.dll");
  Register(L"Outside", 1, L"..\\Diruzu.dll");
  Register(L"Absolute", 1, image_ + L"\\Diruzu.dll");
  Register(L"Missing", 1, L"sentinel\\Missing.nmx");
  tray::PluginHost host(image_);
  EXPECT_EQ(tray::kPluginLoaded, Request(host, L"Version"));
  EXPECT_EQ(tray::kPluginLoaded, Request(host, L"VERSION"));
  EXPECT_EQ(tray::kPluginNotRegistered, Request(host, L"Disabled"));
  EXPECT_EQ(tray::kPluginNotRegistered, Request(host, L"Nobody"));
  EXPECT_EQ(tray::kPluginLoadFailed, Request(host, L"Outside"));
  EXPECT_EQ(tray::kPluginLoadFailed, Request(host, L"Absolute"));
  EXPECT_EQ(tray::kPluginLoadFailed, Request(host, L"Missing"));
}

// The window stores this object's address, so the listener must stay where it was constructed
// while its window lives.
class ExitListener {
 public:
  // The exit message id is registered by name, so it matches the id the tray broadcasts.
  ExitListener()
      : message_(::RegisterWindowMessageW(tray::kTrayExitMessage)),
        window_(test::CreateTestWindow(L"VelamenTrayExitListener", &Proc, WS_POPUP)) {
    ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  bool heard() const { return heard_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ExitListener*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages sent before GWLP_USERDATA is set see a null pointer and only get default handling.
    if (self != nullptr && message == self->message_) self->heard_ = true;
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  UINT message_;
  bool heard_ = false;
  ScopedWindow window_;
};

LRESULT Send(HWND tray, COPYDATASTRUCT& data) {
  // A failed or timed-out send answers -1; otherwise the window's own result is passed back.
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
  // The test waits for a window of the tray class owned by the started process.
  const HWND tray = test::WaitForWindowOf(process.get(), tray::kTrayWindowClass, kTimeoutMs);
  ASSERT_NE(nullptr, tray) << "the tray window did not appear";

  tray::LoadPluginRequest valid = tray::MakeLoadPluginRequest(L"VelamenTestNotRegistered");
  COPYDATASTRUCT validData = DataOf(valid);
  EXPECT_EQ(tray::kPluginNotRegistered, Send(tray, validData));
  tray::LoadPluginRequest malformed = tray::MakeLoadPluginRequest(L"FilePrivacy");
  // A size field of 0 and a block cut to 200 bytes must both be refused by the running tray.
  malformed.size = 0;
  COPYDATASTRUCT malformedData = DataOf(malformed);
  EXPECT_EQ(tray::kRequestRejected, Send(tray, malformedData));
  COPYDATASTRUCT shortData = validData;
  shortData.cbData = 200;
  EXPECT_EQ(tray::kRequestRejected, Send(tray, shortData));

  // A second start must exit with 0 while the first tray's window stays open.
  EXPECT_EQ(std::optional<DWORD>(0), test::RunProgram(program, L"", kTimeoutMs));
  EXPECT_TRUE(::IsWindow(tray));

  ::PostMessageW(tray, WM_CLOSE, 0, 0);
  const std::optional<DWORD> exitCode = test::WaitForExit(process.get(), kTimeoutMs);
  // A tray that does not end is killed so it outlives no test, and the check below still fails.
  if (!exitCode) ::TerminateProcess(process.get(), 1);
  EXPECT_EQ(std::optional<DWORD>(0), exitCode);
  // The broadcast was posted before the tray ended; collect it.
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
  EXPECT_TRUE(listener.heard());
}

}  // namespace
}  // namespace velamen
