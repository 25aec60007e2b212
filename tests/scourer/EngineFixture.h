#pragma once
// An engine over the shipped trace rules (the image's Sweeper\ScourerRules.ini)
// whose known folders lie in a scratch folder, with a browser profile tree
// made there as tests need it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "suite/scourer/TraceEngine.h"
#include "tests/support/ScratchFolder.h"

namespace velamen::test {

class FakeEnvironment final : public scourer::EngineEnvironment {
 public:
  std::wstring KnownFolder(std::wstring_view name) const override;
  std::wstring Variable(std::wstring_view name) const override;

  std::map<std::wstring, std::wstring, std::less<>> folders;
  std::map<std::wstring, std::wstring, std::less<>> variables;
};

// Known folders: LocalAppData is <scratch>\Local, RoamingAppData
// <scratch>\Roaming, Recent <scratch>\Roaming\Microsoft\Windows\Recent.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // Writes `bytes` bytes to a file below the scratch folder.
  void Write(const std::wstring& relative, size_t bytes = 16) const;
  std::wstring Path(const std::wstring& relative) const { return root_ + L"\\" + relative; }
  bool Exists(const std::wstring& relative) const;

  // The application's (category, application) pair; fails the test when unknown.
  std::pair<uint32_t, uint32_t> Find(const std::wstring& id) const;
  scourer::ScanSummary Scan(const std::wstring& id);
  // Traces that remain.
  int32_t Clean(const std::wstring& id);
  // The texts of the application's result.
  std::set<std::wstring> Result(const std::wstring& id) const;
  // Absolute paths of scratch-relative ones.
  std::set<std::wstring> Paths(std::initializer_list<std::wstring> relative) const;

  ScratchFolder scratch_;
  // The scratch folder in long-name form, as the file system names it back.
  std::wstring root_;
  FakeEnvironment environment_;
  std::unique_ptr<scourer::TraceEngine> engine_;
};

}  // namespace velamen::test
