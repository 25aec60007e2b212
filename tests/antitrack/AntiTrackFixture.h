#pragma once
// What the anti-tracking tests share: a scratch registry and scratch folders
// for every test, typed registry writes, and a browser manager whose folders,
// clock, launcher and library loader point at the scratch.

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "antitrack/AntiTrackConfig.h"
#include "antitrack/AntiTrackManger.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScratchRegistry.h"

namespace velamen::test {

inline constexpr std::time_t kTestNow = 1700049659;  // 2023-11-15 12:00:59 UTC

void SetQword(HKEY root, const std::wstring& key, const std::wstring& name, ULONGLONG value);
void SetDword(HKEY root, const std::wstring& key, const std::wstring& name, DWORD value);
void SetString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& value);
std::optional<ULONGLONG> ReadQword(HKEY root, const std::wstring& key, const std::wstring& name);
std::optional<std::wstring> ReadString(HKEY root, const std::wstring& key, const std::wstring& name);
bool KeyExists(HKEY root, const std::wstring& key);

// Loads a library without the suite's trust decision: tests load the
// image's stand-ins or nothing.
ScopedModule LoadPlainLibrary(const std::wstring& path);
// The folder the test executable and its helper programs lie in.
std::wstring TestProgramFolder();

class AntiTrackTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(registry_.ok()); }

  // Local, roaming and Program Files folders below the scratch folder; the
  // suite folder is scratch "Suite" unless given.
  AntiTrackMangerDeps ScratchDeps(std::wstring suiteFolder = {});
  // A file below the scratch folder, with its folders; answers its path.
  std::wstring MakeFile(const std::wstring& relative, const std::string& bytes = "x");
  // A copy of a helper program below the scratch folder.
  std::wstring CopyHelper(const std::wstring& program, const std::wstring& relative);

  std::wstring Local() const { return folder_.Child(L"Local"); }
  std::wstring Roaming() const { return folder_.Child(L"Roaming"); }
  std::wstring ProgramFiles() const { return folder_.Child(L"ProgramFiles"); }

  ScratchRegistry registry_;
  ScratchFolder folder_;
  AntiTrackConfig config_{10};
  // What the manager's launcher was asked to start: (program, arguments).
  std::vector<std::pair<std::wstring, std::wstring>> launched_;
  bool launchResult_ = true;
  std::vector<std::wstring> traces_;
};

}  // namespace velamen::test
