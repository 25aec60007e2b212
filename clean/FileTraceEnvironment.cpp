/*
 * Fills the file-trace environment from this machine: the shell's cache and recent folders, the
 * temporary path, the Windows folder, the default clean-time record and the system clock.
 */
#include "clean/FileTraceEnvironment.h"

#include <windows.h>
#include <shlobj.h>

#include "clean/CleanTimeRecord.h"
#include "common/ShellFolder.h"
#include "common/SystemFolders.h"

namespace velamen {
namespace {

std::wstring TempFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  // GetTempPathW returns the length without the null, or the size it needs when the buffer is too
  // short. Either 0 or a size past MAX_PATH leaves the temp folder empty.
  const DWORD length = ::GetTempPathW(ARRAYSIZE(path), path);
  return length == 0 || length > MAX_PATH ? std::wstring() : std::wstring(path, length);
}

}  // namespace

FileTraceEnvironment SystemFileTraceEnvironment() {
  FileTraceEnvironment environment;
  environment.folders.internetCache = SpecialFolderPathWithBackslash(CSIDL_INTERNET_CACHE);
  environment.folders.recent = SpecialFolderPathWithBackslash(CSIDL_RECENT);
  environment.folders.temp = TempFolder();
  environment.folders.windows = WindowsFolderPath(L"");
  environment.cleanTimeRecordPath = DefaultCleanTimeRecordPath();
  environment.clock = CurrentUnixTime;
  return environment;
}

}  // namespace velamen
