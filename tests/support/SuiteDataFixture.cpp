/*
 * Gives each test a redirected registry and a LOCALAPPDATA pointing at its scratch folder, both
 * members being built before SetUp runs. It also reads back the usage outbox. OutboxRecords parses
 * OutboxText line by line, and TearDown removes the variable again.
 */
#include "tests/support/SuiteDataFixture.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "tests/support/SuiteImage.h"

namespace velamen::test {

void SuiteDataFixture::SetUp() {
  ASSERT_TRUE(registry_.ok());
  // Set in this process's environment, so child processes started afterwards inherit it.
  ASSERT_TRUE(::SetEnvironmentVariableW(L"LOCALAPPDATA", folder_.path().wstring().c_str()));
}

void SuiteDataFixture::TearDown() { ::SetEnvironmentVariableW(L"LOCALAPPDATA", nullptr); }

std::wstring SuiteDataFixture::SuiteLibrary(const wchar_t* name) { return SuiteImageFolder() + L"\\" + name; }

std::string SuiteDataFixture::OutboxText() const {
  // A missing outbox yields an empty string, which the tests read as nothing written.
  std::ifstream file(std::filesystem::path(DataFolder() + L"\\usage-outbox.jsonl"), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<Json::Value> SuiteDataFixture::OutboxRecords() const {
  std::vector<Json::Value> records;
  std::istringstream lines(OutboxText());
  std::string line;
  const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  while (std::getline(lines, line)) {
    Json::Value record;
    std::string error;
    // A bad line only adds a non-fatal failure and is still pushed, so the count stays one record
    // per line.
    EXPECT_TRUE(reader->parse(line.data(), line.data() + line.size(), &record, &error)) << line << ": " << error;
    EXPECT_TRUE(record.isObject()) << line;
    records.push_back(record);
  }
  return records;
}

}  // namespace velamen::test
