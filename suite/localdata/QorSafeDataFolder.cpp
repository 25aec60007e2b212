/*
 * Builds the suite's per-user data path from the local application data folder and creates each
 * level in turn, first QorSafe and then the subfolder.
 */
#include "suite/localdata/QorSafeDataFolder.h"

#include <windows.h>
#include <shlobj.h>

namespace velamen::suite {
namespace {

std::wstring LocalAppData() {
  const DWORD length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  // Asked with no buffer, the length includes the terminating null, so a length of 1 is an empty
  // variable and falls through to the shell.
  if (length > 1) {
    std::wstring value(length, L'\0');
    const DWORD written = ::GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), length);
    // A written count at or above length means the variable grew between the two calls; the
    // shell's folder is used then.
    if (written > 0 && written < length) {
      value.resize(written);
      return value;
    }
  }
  wchar_t path[MAX_PATH] = {};
  if (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) return path;
  return {};
}

bool EnsureFolder(const std::wstring& path) {
  // An existing folder counts as success, so repeated calls succeed.
  return ::CreateDirectoryW(path.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace

std::wstring QorSafeDataFolder(const std::wstring& subfolder) {
  std::wstring folder = LocalAppData();
  if (folder.empty()) return {};
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  // Trailing separators were stripped above, so a value ending in a backslash still yields a
  // single one here.
  folder += L"\\QorSafe";
  if (!EnsureFolder(folder)) return {};
  if (subfolder.empty()) return folder;
  folder += L"\\" + subfolder;
  return EnsureFolder(folder) ? folder : std::wstring();
}

}  // namespace velamen::suite
