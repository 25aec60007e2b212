/*
 * Runs the test child in crash mode with CrashReport.dll. It checks that the child exits with an
 * access violation and leaves exactly one minidump in the data folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/support/ChildProcess.h"
#include "tests/support/SuiteDataFixture.h"

namespace velamen {
namespace {

using CrashReportTest = test::SuiteDataFixture;

TEST_F(CrashReportTest, ACrashingProcessLeavesAMinidumpAndEnds) {
  const ScopedHandle child =
      test::StartProgram(test::TestChildPath(), L"crash \"" + SuiteLibrary(L"CrashReport.dll") + L"\"");
  ASSERT_TRUE(child);
  const DWORD pid = ::GetProcessId(child.get());
  // Waits up to 30 seconds; the exit code is the exception code.
  EXPECT_EQ(std::optional<DWORD>(EXCEPTION_ACCESS_VIOLATION), test::WaitForExit(child.get(), 30'000));

  const std::filesystem::path dumps = DataFolder() + L"\\CrashDumps";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dumps)) files.push_back(entry.path());
  ASSERT_EQ(1u, files.size());
  const std::wstring name = files[0].filename().wstring();
  // Dump names start with the program name and the crashed process's id.
  EXPECT_EQ(0u, name.find(L"SuiteTestChild-" + std::to_wstring(pid) + L"-")) << name;
  EXPECT_EQ(L".dmp", files[0].extension().wstring());
  char signature[4] = {};
  std::ifstream(files[0], std::ios::binary).read(signature, 4);
  // Minidump files begin with the MDMP signature.
  EXPECT_EQ("MDMP", std::string(signature, 4));
}

}  // namespace
}  // namespace velamen
