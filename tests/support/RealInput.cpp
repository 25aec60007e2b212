#include "tests/support/RealInput.h"

#include <string>

#include "common/UniqueHandle.h"
#include "tests/support/MessagePump.h"

namespace velamen::test {
namespace {

constexpr DWORD kPointerWaitMs = 5000;

// Wine starts a Unix program given by its path as it starts a Windows one,
// but its process handle cannot be waited on: the caller waits for what the
// program does.
bool StartUnixProgram(std::wstring commandLine) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    return false;
  }
  ScopedHandle process(info.hProcess);
  ScopedHandle thread(info.hThread);
  return true;
}

}  // namespace

bool RealClickAt(POINT point) {
  if (!StartUnixProgram(L"Z:\\usr\\bin\\xdotool mousemove --sync " + std::to_wstring(point.x) + L" " +
                        std::to_wstring(point.y))) {
    return false;
  }
  const bool arrived = PumpUntil(
      [&] {
        POINT pointer{};
        return ::GetCursorPos(&pointer) && pointer.x == point.x && pointer.y == point.y;
      },
      kPointerWaitMs);
  return arrived && StartUnixProgram(L"Z:\\usr\\bin\\xdotool click 1");
}

}  // namespace velamen::test
