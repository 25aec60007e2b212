/*
 * Runs SuiteTestChild in crash mode with the suite's CrashReport.dll, then checks three things:
 * that the child ends with an access violation, that exactly one file appears in the data folder's
 * CrashDumps folder, and that the file is a minidump named from the child's process id.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/ChildProcess.h"
#include "tests/app/SuiteDataFixture.h"

namespace velamen {
namespace {

using CrashReportTest = test::SuiteDataFixture;

TEST_F(CrashReportTest, ACrashingProcessLeavesAMinidumpAndEnds) {
  std::wstring commandLine = test::ChildCommandLine(L"crash \"" + SuiteLibrary(L"CrashReport.dll") + L"\"");
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION information = {};
  ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &information));
  // The dump name must start with SuiteTestChild-<pid>-, so the id is kept for the check after the
  // wait.
  const DWORD pid = information.dwProcessId;
  EXPECT_EQ(static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION), test::WaitForChild(information));

  const std::filesystem::path dumps = DataFolder() + L"\\CrashDumps";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dumps)) files.push_back(entry.path());
  ASSERT_EQ(1u, files.size());
  const std::wstring name = files[0].filename().wstring();
  EXPECT_EQ(0u, name.find(L"SuiteTestChild-" + std::to_wstring(pid) + L"-")) << name;
  EXPECT_EQ(L".dmp", files[0].extension().wstring());
  // A minidump begins with the four bytes MDMP. The buffer starts zeroed, so a short read fails
  // the comparison.
  char signature[4] = {};
  std::ifstream(files[0], std::ios::binary).read(signature, 4);
  EXPECT_EQ("MDMP", std::string(signature, 4));
}

}  // namespace
}  // namespace velamen
