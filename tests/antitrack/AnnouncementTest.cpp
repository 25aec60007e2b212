// The anti-tracking store's announcements reach other processes' windows:
// a broadcast, so the test has a desktop of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "antitrack/AntiTrackConfig.h"
#include "common/UniqueHandle.h"
#include "tests/antitrack/AntiTrackFixture.h"

namespace velamen::test {
namespace {

// The announcement reaches a top-level window of another process.
TEST_F(AntiTrackTest, ChangesAreAnnouncedToOtherProcesses) {
  // Each case pairs a change with the code the listener program is given; both site changes share
  // code 3.
  struct Case {
    const char* change;
    void (*act)(const AntiTrackConfig&);
    DWORD code;
  } cases[] = {
      {"SetState", [](const AntiTrackConfig& c) { (void)c.SetState(kAllBrowsers, false); }, 2},
      {"AddTrustedSites", [](const AntiTrackConfig& c) { c.AddTrustedSites({"a.com"}); }, 3},
      {"RemoveTrustedSites", [](const AntiTrackConfig& c) { c.RemoveTrustedSites({"a.com"}); }, 3},
  };
  for (const Case& c : cases) {
    // Naming the event with the process id keeps concurrent runs apart; each iteration creates and
    // closes its own manual-reset event.
    const std::wstring eventName = L"VelamenListenerReady_" + std::to_wstring(::GetCurrentProcessId());
    const ScopedHandle ready(::CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
    ASSERT_TRUE(ready);
    std::wstring commandLine = L"\"" + TestProgramFolder() + L"\\StateChangeListener.exe\" " + eventName + L" " +
                               std::to_wstring(c.code);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    // CreateProcessW may write into its command-line buffer, hence data() on a mutable string.
    ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &started));
    const ScopedHandle process(started.hProcess);
    const ScopedHandle thread(started.hThread);
    const HANDLE waits[] = {ready.get(), process.get()};
    // Waiting on the listener's exit as well ends the wait at once if it dies before signalling
    // ready; that returns WAIT_OBJECT_0 + 1 and fails the case.
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForMultipleObjects(2, waits, FALSE, 30000)) << c.change;

    c.act(config_);

    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(process.get(), 30000)) << c.change;
    DWORD exitCode = 0;
    ASSERT_TRUE(::GetExitCodeProcess(process.get(), &exitCode));
    // The listener's exit code must equal the code it was given.
    EXPECT_EQ(c.code, exitCode) << c.change;
  }
}

}  // namespace
}  // namespace velamen::test
