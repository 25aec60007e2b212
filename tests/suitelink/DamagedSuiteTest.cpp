// The real program from a suite that lost its signature service: it shows
// the damaged-file prompt, so it runs on a desktop of its own.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <string>

#include "suitelink/SuitePaths.h"
#include "common/UniqueHandle.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

namespace fs = std::filesystem;

TEST(CatalogTrustTest, AProgramWhoseSuiteLostItsSignatureServiceCallsItDamagedAndEnds) {
  const std::wstring image = test::SuiteImageFolder();
  ASSERT_FALSE(image.empty()) << "VELAMEN_IMAGE is not set";
  test::ScratchFolder scratch;
  // The crash reporter exists but nothing can vouch for it.
  fs::create_directories(scratch.path() / L"sentinel");
  fs::copy_file(fs::path(image) / L"sentinel" / L"Zeradoredavezi.exe",
                scratch.path() / L"sentinel" / L"Zeradoredavezi.exe");
  fs::copy_file(fs::path(image) / L"CrashReport.dll", scratch.path() / L"CrashReport.dll");
  ScopedHandle process = test::StartProgram(scratch.Child(L"sentinel\\Zeradoredavezi.exe"), L"/AddInternalRule");
  ASSERT_TRUE(process);
  const HWND prompt = test::WaitForWindowOf(process.get(), L"#32770", 20000);
  DWORD exitCode = 0;
  if (prompt == nullptr && ::GetExitCodeProcess(process.get(), &exitCode) && exitCode == STILL_ACTIVE) {
    ::TerminateProcess(process.get(), 1);
  }
  ASSERT_NE(nullptr, prompt) << "no damaged-file prompt; "
                             << (exitCode == STILL_ACTIVE ? std::string("the program still ran")
                                                          : "the program had ended with " + std::to_string(exitCode));

  // The dialog exists before its texts are set: wait until it shows.
  for (int i = 0; i < 500 && !::IsWindowVisible(prompt); ++i) ::Sleep(10);
  wchar_t caption[64] = {};
  ::GetWindowTextW(prompt, caption, ARRAYSIZE(caption));
  EXPECT_STREQ(kSuiteDisplayName, caption);
  wchar_t text[2048] = {};
  ::GetDlgItemTextW(prompt, 0xFFFF, text, ARRAYSIZE(text));
  EXPECT_NE(nullptr, wcsstr(text, (L"被破坏的文件：" + scratch.Child(L"CrashReport.dll")).c_str())) << text;
  ::PostMessageW(prompt, WM_COMMAND, IDNO, 0);
  EXPECT_EQ(std::optional<DWORD>(0), test::WaitForExit(process.get(), 20000));
}

}  // namespace
}  // namespace velamen
