/*
 * Finds SuiteTestChild.exe beside the running executable to build a quoted command line, and waits
 * on a started child, closing both of its handles and answering its exit code.
 */
#include "tests/app/ChildProcess.h"

#include "common/UniqueHandle.h"

namespace velamen::test {

std::wstring ChildCommandLine(const std::wstring& arguments) {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  folder.resize(folder.find_last_of(L'\\') + 1);
  return L"\"" + folder + L"SuiteTestChild.exe\" " + arguments;
}

DWORD WaitForChild(const PROCESS_INFORMATION& information) {
  ScopedHandle process(information.hProcess);
  ScopedHandle thread(information.hThread);
  DWORD code = STILL_ACTIVE;
  if (::WaitForSingleObject(process.get(), 30'000) == WAIT_OBJECT_0) ::GetExitCodeProcess(process.get(), &code);
  return code;
}

}  // namespace velamen::test
