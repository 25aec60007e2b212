/*
 * Builds Explorer's /select parameters and launches the Windows folder's explorer.exe with them,
 * with file system redirection off only around the launch.
 */
#include "common/Explorer.h"

#include <windows.h>
#include <shellapi.h>

#include "common/SystemFolders.h"
#include "common/Wow64.h"

namespace velamen {

std::wstring ExplorerSelectParameters(std::wstring_view path) {
  // The path C:\a b.txt gives  /select, "C:\a b.txt"; the quotes keep a path with spaces together
  // as one argument.
  std::wstring parameters = L" /select, \"";
  parameters += path;
  parameters += L'"';
  return parameters;
}

bool SelectInExplorer(const std::wstring& path) {
  const std::wstring program = WindowsFolderPath(L"explorer.exe");
  if (program.empty()) return false;
  const std::wstring parameters = ExplorerSelectParameters(path);
  DisableFsRedirection();
  const HINSTANCE result = ::ShellExecuteW(nullptr, L"open", program.c_str(), parameters.c_str(), nullptr, SW_SHOW);
  // Turned back on right after the launch, so the rest of the thread sees the redirected view
  // again.
  RevertFsRedirection();
  // ShellExecuteW answers a value above 32 on success.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace velamen
