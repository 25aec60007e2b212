// The real program's maintenance runs, as the installer and the service
// start it: it looks for the suite's tray window, so it runs on a desktop of
// its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

namespace fs = std::filesystem;

constexpr DWORD kRunTimeoutMs = 30000;

class MaintenanceProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(image_.empty()) << "VELAMEN_IMAGE is not set"; }
  std::wstring Program() const { return image_ + L"\\sentinel\\Zeradoredavezi.exe"; }
  std::wstring image_ = test::SuiteImageFolder();
};

TEST_F(MaintenanceProgramTest, EveryMaintenanceRunExitsWithZero) {
  for (const wchar_t* arguments : {L"/AddInternalRule", L"/OpenFileProtect=1", L"-openfileprotect 0",
                                   L"/openfileprotect", L"/OpenFileProtect=-1"}) {
    EXPECT_EQ(std::optional<DWORD>(0), test::RunProgram(Program(), arguments, kRunTimeoutMs)) << arguments;
  }
}

TEST_F(MaintenanceProgramTest, UninstallRunCleansItsSuiteFolderAndExitsWithZero) {
  // A suite of its own, so that the image keeps its files.
  test::ScratchFolder suite;
  fs::create_directories(suite.path() / L"sentinel");
  fs::copy_file(Program(), suite.path() / L"sentinel" / L"Zeradoredavezi.exe");
  suite.WriteFile(L"sentinel\\CleanPrivacy.xml", "<x/>");
  EXPECT_EQ(std::optional<DWORD>(0),
            test::RunProgram(suite.Child(L"sentinel\\Zeradoredavezi.exe"), L"/UnInstall", kRunTimeoutMs));
  EXPECT_FALSE(fs::exists(suite.Child(L"sentinel\\CleanPrivacy.xml")));
}

}  // namespace
}  // namespace velamen
