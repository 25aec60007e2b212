#pragma once
// A test's private user environment for the suite stand-ins: a scratch
// registry and %LOCALAPPDATA% pointing at a scratch folder (inherited by
// child processes), with readers for what the stand-ins leave there.

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"
#include "tests/support/ScratchRegistry.h"

namespace velamen::test {

class SuiteDataFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The suite image's library of that name.
  static std::wstring SuiteLibrary(const wchar_t* name);
  // Where the suite's per-user data of this test lies.
  std::wstring DataFolder() const { return folder_.Child(L"QorSafe"); }
  // Every line of the usage outbox, parsed; a line that is not one JSON
  // object fails the test.
  std::vector<Json::Value> OutboxRecords() const;
  std::string OutboxText() const;

  ScratchRegistry registry_;
  ScratchFolder folder_;
};

}  // namespace velamen::test
