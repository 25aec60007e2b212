// The suite's crash reporter. Initialize installs an unhandled-exception
// filter that writes a minidump of the crashing process to
// %LOCALAPPDATA%\QorSafe\CrashDumps\<exe>-<pid>-<yyyymmdd-hhmmss>.dmp and then
// lets the process end with the exception's code.
//
// Everything the filter needs is prepared by Initialize: a crashed process may
// have a corrupt heap, so the filter allocates nothing. The dump is written
// from a fresh thread because the faulting thread may have no stack left
// (stack overflow).

#include <windows.h>
#include <dbghelp.h>

#include <cwchar>
#include <string>

#include "common/UniqueHandle.h"
#include "suite/localdata/QorSafeDataFolder.h"

namespace {

constexpr DWORD kDumpWaitMs = 60'000;

wchar_t dumpFolder[MAX_PATH];
wchar_t exeName[MAX_PATH];

struct DumpRequest {
  EXCEPTION_POINTERS* pointers;
  DWORD threadId;
};

DWORD WINAPI WriteDump(void* parameter) {
  const auto* request = static_cast<const DumpRequest*>(parameter);
  SYSTEMTIME now;
  ::GetSystemTime(&now);
  wchar_t path[MAX_PATH * 2 + 64];
  const int length = std::swprintf(path, sizeof path / sizeof path[0], L"%ls\\%ls-%lu-%04u%02u%02u-%02u%02u%02u.dmp",
                                   dumpFolder, exeName, ::GetCurrentProcessId(), now.wYear, now.wMonth, now.wDay,
                                   now.wHour, now.wMinute, now.wSecond);
  if (length <= 0) return 1;
  velamen::ScopedHandle file(
      ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return 1;
  MINIDUMP_EXCEPTION_INFORMATION exception = {request->threadId, request->pointers, FALSE};
  return ::MiniDumpWriteDump(::GetCurrentProcess(), ::GetCurrentProcessId(), file.get(), MiniDumpNormal, &exception,
                             nullptr, nullptr)
             ? 0
             : 1;
}

LONG WINAPI WriteDumpFilter(EXCEPTION_POINTERS* pointers) {
  DumpRequest request = {pointers, ::GetCurrentThreadId()};
  velamen::ScopedHandle thread(::CreateThread(nullptr, 0, WriteDump, &request, 0, nullptr));
  if (thread) ::WaitForSingleObject(thread.get(), kDumpWaitMs);
  return EXCEPTION_EXECUTE_HANDLER;
}

bool PrepareNames() {
  const std::wstring folder = velamen::suite::QorSafeDataFolder(L"CrashDumps");
  if (folder.empty() || folder.size() >= MAX_PATH) return false;
  wchar_t module[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, module, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  const wchar_t* name = module;
  for (const wchar_t* p = module; *p != L'\0'; ++p) {
    if (*p == L'\\' || *p == L'/') name = p + 1;
  }
  std::wstring stem(name);
  if (const size_t dot = stem.rfind(L'.'); dot != std::wstring::npos && dot > 0) stem.resize(dot);
  std::wcscpy(dumpFolder, folder.c_str());
  std::wcscpy(exeName, stem.c_str());
  return true;
}

}  // namespace

// TRUE when the filter is in place; FALSE when no dump folder could be had,
// and then the process's crash handling is left as it was.
extern "C" BOOL __stdcall Initialize() {
  if (!PrepareNames()) return FALSE;
  ::SetUnhandledExceptionFilter(WriteDumpFilter);
  return TRUE;
}
