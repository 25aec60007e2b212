/*
 * Starts the native-messaging host from the suite image with its standard input and output
 * redirected to anonymous pipes, then acts as the browser side. Each message is a 32-bit length in
 * host byte order followed by that many bytes of JSON. WriteFramed sends one request, and
 * ReadExactly collects the answer's prefix and then its body. After two request–answer rounds the
 * test closes its write end and expects the host to exit with code 0 within 30 seconds.
 */
#include <windows.h>

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>

#include "common/UniqueHandle.h"
#include "tests/support/SuiteImage.h"

namespace velamen::test {
namespace {

// Succeeds only when both writes succeed and the whole body went out; the prefix is sent first so
// the reader knows how much follows.
bool WriteFramed(HANDLE pipe, const std::string& message) {
  const auto length = static_cast<std::uint32_t>(message.size());
  DWORD written = 0;
  return ::WriteFile(pipe, &length, sizeof length, &written, nullptr) &&
         ::WriteFile(pipe, message.data(), length, &written, nullptr) && written == length;
}

// Loops because a pipe read can return fewer bytes than asked; a failed or zero-byte read means
// the host's end is gone, reported as false so the caller's assertion fails instead of waiting
// forever.
bool ReadExactly(HANDLE pipe, void* buffer, DWORD size) {
  auto* bytes = static_cast<char*>(buffer);
  while (size > 0) {
    DWORD got = 0;
    if (!::ReadFile(pipe, bytes, size, &got, nullptr) || got == 0) return false;
    bytes += got;
    size -= got;
  }
  return true;
}

// The host the browsers start answers each framed message with the settings
// the extension enforces, and ends when the browser closes its input.
TEST(NativeHostTest, EveryMessageIsAnsweredWithTheSettings) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  ScopedHandle childInput, toChild, fromChild, childOutput;
  // Both pipes are made inheritable, then the two ends the test keeps lose that flag so the host
  // inherits only its own ends; otherwise the host would hold its own input's write end and never
  // see end of input.
  ASSERT_TRUE(::CreatePipe(childInput.put(), toChild.put(), &inherit, 0));
  ASSERT_TRUE(::CreatePipe(fromChild.put(), childOutput.put(), &inherit, 0));
  ::SetHandleInformation(toChild.get(), HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(fromChild.get(), HANDLE_FLAG_INHERIT, 0);

  std::wstring commandLine = L"\"" + SuiteImageFolder() + L"\\sentinel\\chrome\\WardHost.exe\" chrome-extension://x/";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childInput.get();
  startup.hStdOutput = childOutput.get();
  startup.hStdError = childOutput.get();
  PROCESS_INFORMATION started = {};
  ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                               &started));
  const ScopedHandle process(started.hProcess);
  const ScopedHandle thread(started.hThread);
  // The parent's copies of the host's ends are closed once the host has them, so closing toChild
  // later ends the host's input and a dead host makes ReadExactly fail rather than block.
  childInput.reset();
  childOutput.reset();

  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(WriteFramed(toChild.get(), R"({"query":"settings"})"));
    std::uint32_t length = 0;
    ASSERT_TRUE(ReadExactly(fromChild.get(), &length, sizeof length));
    // Rejects a garbled prefix before it sizes the buffer: any answer of 1 MiB or more fails the
    // test.
    ASSERT_LT(length, 1u << 20);
    std::string answer(length, '\0');
    ASSERT_TRUE(ReadExactly(fromChild.get(), answer.data(), length));
    Json::Value root;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    ASSERT_TRUE(reader->parse(answer.data(), answer.data() + answer.size(), &root, nullptr)) << answer;
    EXPECT_TRUE(root["antitrack_state"].isIntegral()) << answer;
    EXPECT_TRUE(root["cloud_antitrack_flag"].isIntegral()) << answer;
    EXPECT_TRUE(root["trusted_sites"].isArray()) << answer;
  }
  // Closing the last write end is the end-of-input signal the host must exit on.
  toChild.reset();
  ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(process.get(), 30000));
  // Starts non-zero so a failed GetExitCodeProcess cannot pass as a clean exit.
  DWORD exitCode = 1;
  EXPECT_TRUE(::GetExitCodeProcess(process.get(), &exitCode));
  EXPECT_EQ(0u, exitCode);
}

}  // namespace
}  // namespace velamen::test
