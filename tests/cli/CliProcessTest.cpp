// The built program from the suite image, as a script runs it: exit codes,
// UTF-8 JSON on a redirected stdout, messages on stderr. Only commands that
// change nothing on the machine run here.

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/Utf8Text.h"
#include "common/UniqueHandle.h"
#include "tests/cli/JsonDocument.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SuiteImage.h"

namespace velamen::test {
namespace {

// One minute per run; a program still running after that leaves the result with no output read.
constexpr DWORD kProgramTimeoutMs = 60000;

struct ProgramResult {
  // STILL_ACTIVE stays as the code when the program could not start or did not end in time, so
  // tests expecting 0 or 2 then fail.
  DWORD code = STILL_ACTIVE;
  std::string out;
  std::string err;
};

// The handle must be inheritable for the child to write through it. CREATE_ALWAYS empties any
// earlier file.
ScopedHandle InheritableFile(const std::wstring& path) {
  SECURITY_ATTRIBUTES attributes = {};
  attributes.nLength = sizeof(attributes);
  attributes.bInheritHandle = TRUE;
  return ScopedHandle(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &attributes, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Read in binary so the UTF-8 bytes reach the tests exactly as the program wrote them.
std::string ReadAll(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Runs the image's program with stdout and stderr redirected to files.
ProgramResult RunProgram(const std::wstring& arguments) {
  ScratchFolder folder;
  const std::wstring outPath = folder.Child(L"out.txt");
  const std::wstring errPath = folder.Child(L"err.txt");
  ProgramResult result;
  {
    const ScopedHandle out = InheritableFile(outPath);
    const ScopedHandle err = InheritableFile(errPath);
    // Returns the STILL_ACTIVE result when a redirection file could not be made.
    if (!out || !err) return result;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    // No input handle, so the program cannot wait on a console for input.
    startup.hStdInput = nullptr;
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    // The image path is quoted since the suite folder may contain spaces.
    std::wstring commandLine = L"\"" + SuiteImageFolder() + L"\\sentinel\\VelamenCli.exe\" " + arguments;
    PROCESS_INFORMATION process = {};
    // Inheriting handles (TRUE) is what lets the child use the two file handles as stdout and
    // stderr.
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &process)) {
      return result;
    }
    // Owning both handles closes them on every return below, including the timeout.
    const ScopedHandle processHandle(process.hProcess);
    const ScopedHandle threadHandle(process.hThread);
    if (::WaitForSingleObject(process.hProcess, kProgramTimeoutMs) != WAIT_OBJECT_0) return result;
    ::GetExitCodeProcess(process.hProcess, &result.code);
  }
  // The files are read only after the block has closed this side's handles.
  result.out = ReadAll(outPath);
  result.err = ReadAll(errPath);
  return result;
}

// Exit code 2 marks bad usage, with the usage text on stderr for a missing verb, an unknown verb,
// an extra argument and a disallowed option.
TEST(CliProcessTest, BadUsageExitsWithTwoAndTheUsageOnStderr) {
  for (const wchar_t* arguments : {L"sweep", L"", L"list extra", L"--json preview --fix"}) {
    const ProgramResult result = RunProgram(arguments);
    EXPECT_EQ(result.code, 2u) << Utf8FromWide(arguments);
    EXPECT_NE(result.err.find(Utf8FromWide(L"用法：VelamenCli")), std::string::npos) << result.err;
  }
  // With "--json" even a usage error is one JSON document on stdout that carries the exit code.
  const ProgramResult json = RunProgram(L"--json sweep");
  EXPECT_EQ(ParseJsonDocument(json.out)["exitCode"].asInt(), 2);
}

TEST(CliProcessTest, ListAndStatusWriteOneUtf8JsonDocumentToARedirectedStdout) {
  const ProgramResult list = RunProgram(L"list --json");
  ASSERT_EQ(list.code, 0u) << list.err;
  const Json::Value categories = ParseJsonDocument(list.out)["categories"];
  // The list has 13 categories; the one at index 1 is temporary files.
  ASSERT_EQ(categories.size(), 13u);
  EXPECT_EQ(categories[1]["name"].asString(), Utf8FromWide(L"临时文件"));

  const ProgramResult status = RunProgram(L"status --json");
  ASSERT_EQ(status.code, 0u) << status.err;
  const Json::Value document = ParseJsonDocument(status.out);
  // Status lists exactly these six protections, in this order, each with one of three states.
  const char* kinds[] = {"antitrack", "account", "file", "network", "camera", "lan"};
  ASSERT_EQ(document["protections"].size(), std::size(kinds));
  for (Json::ArrayIndex index = 0; index < std::size(kinds); ++index) {
    const Json::Value& line = document["protections"][index];
    EXPECT_EQ(line["kind"].asString(), kinds[index]);
    const std::string state = line["state"].asString();
    EXPECT_TRUE(state == "on" || state == "off" || state == "unsupported") << state;
  }
  EXPECT_TRUE(document["browsers"].isArray());

  const ProgramResult text = RunProgram(L"list");
  // The text list shows each category as "[id key] name".
  EXPECT_NE(text.out.find(Utf8FromWide(L"[20 chrome] Google Chrome")), std::string::npos) << text.out;
}

}  // namespace
}  // namespace velamen::test
