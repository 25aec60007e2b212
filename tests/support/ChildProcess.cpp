/*
 * Starts test programs and waits for them while dispatching this thread's messages, so windows on
 * this thread keep answering the programs. WaitForExit sleeps in MsgWaitForMultipleObjects and
 * pumps whenever input arrives, and RunProgram builds on StartProgram and WaitForExit.
 * WaitForWindowOf scans top-level windows through EnumWindows with a WindowSearch as the
 * callback's context, polling until a window of the process and class appears.
 */
#include "tests/support/ChildProcess.h"

namespace velamen::test {
namespace {

// Drains everything already queued without blocking.
void PumpMessages() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

struct WindowSearch {
  DWORD processId;
  const wchar_t* windowClass;
  HWND found;
};

// Returning FALSE stops EnumWindows at the first window whose process and class both match, while
// TRUE moves on to the next window.
BOOL CALLBACK MatchWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<WindowSearch*>(context);
  DWORD processId = 0;
  wchar_t className[128] = {};
  ::GetWindowThreadProcessId(window, &processId);
  ::GetClassNameW(window, className, ARRAYSIZE(className));
  if (processId != search->processId || lstrcmpW(className, search->windowClass) != 0) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

// The folder of this executable, cut just after its last backslash; if the name cannot be read,
// the length is 0, npos + 1 wraps to 0 and only the bare file name is left.
std::wstring TestChildPath() {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  folder.resize(folder.find_last_of(L'\\') + 1);
  return folder + L"SuiteTestChild.exe";
}

ScopedHandle StartProgram(const std::wstring& program, const std::wstring& arguments) {
  // The program is quoted so a path with spaces stays one argument, and CreateProcessW needs a
  // writable buffer, hence data() on a non-const string.
  std::wstring commandLine = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
    return ScopedHandle();
  }
  // Wrapped only so the thread handle is closed on return.
  ScopedHandle thread(info.hThread);
  return ScopedHandle(info.hProcess);
}

std::optional<DWORD> WaitForExit(HANDLE process, DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    const ULONGLONG now = ::GetTickCount64();
    // With a zero timeout this answers nothing at once, even for a process that has already ended.
    if (now >= deadline) return std::nullopt;
    const DWORD wait = ::MsgWaitForMultipleObjects(1, &process, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    if (wait == WAIT_OBJECT_0) break;
    // WAIT_OBJECT_0 + 1 means input arrived, so messages are pumped and the wait resumes; a
    // time-out or failure ends the wait empty.
    if (wait != WAIT_OBJECT_0 + 1) return std::nullopt;
    PumpMessages();
  }
  DWORD exitCode = 0;
  if (!::GetExitCodeProcess(process, &exitCode)) return std::nullopt;
  return exitCode;
}

std::optional<DWORD> RunProgram(const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs) {
  ScopedHandle process = StartProgram(program, arguments);
  if (!process) return std::nullopt;
  const std::optional<DWORD> exitCode = WaitForExit(process.get(), timeoutMs);
  // A program still running at the deadline is killed with exit code 1, and its handle closes on
  // return.
  if (!exitCode) ::TerminateProcess(process.get(), 1);
  return exitCode;
}

HWND WaitForWindowOf(HANDLE process, const wchar_t* windowClass, DWORD timeoutMs) {
  WindowSearch search = {::GetProcessId(process), windowClass, nullptr};
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  // The do-while makes at least one search even when timeoutMs is 0, with a 20 ms pause and a pump
  // between searches.
  do {
    ::EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    PumpMessages();
    ::Sleep(20);
  } while (::GetTickCount64() < deadline);
  return nullptr;
}

}  // namespace velamen::test
