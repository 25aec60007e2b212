/*
 * Builds paths under the system's folders. Each public function hands its Win32 query to
 * FolderPath, which sizes the buffer and then adds the relative part with JoinPath.
 */
#include "common/SystemFolders.h"

#include <windows.h>

namespace velamen {
namespace {

using FolderQuery = UINT(WINAPI*)(LPWSTR, UINT);

std::wstring FolderPath(FolderQuery query, std::wstring_view relative) {
  std::wstring folder(MAX_PATH, L'\0');
  UINT length = query(folder.data(), static_cast<UINT>(folder.size()));
  // For example, a 300-character path against the 260-character buffer answers 301. The retry then
  // answers 300, and the text is cut to that. If the path grew between the two calls, the answer
  // is empty.
  if (length >= folder.size()) {
    // Too small: the answer is the size needed, terminator included.
    folder.resize(length);
    length = query(folder.data(), static_cast<UINT>(folder.size()));
    if (length >= folder.size()) return {};
  }
  if (length == 0) return {};
  folder.resize(length);
  return JoinPath(folder, relative);
}

}  // namespace

std::wstring WindowsFolderPath(std::wstring_view relative) { return FolderPath(::GetWindowsDirectoryW, relative); }

std::wstring SystemWindowsFolderPath(std::wstring_view relative) {
  return FolderPath(::GetSystemWindowsDirectoryW, relative);
}

std::wstring SystemFolderPath(std::wstring_view relative) { return FolderPath(::GetSystemDirectoryW, relative); }

std::wstring JoinPath(std::wstring_view folder, std::wstring_view relative) {
  // Leading separators of `relative` are dropped, so "C:\Windows" and "\System32" join with one
  // backslash. An empty relative part answers the folder unchanged.
  std::wstring path(folder);
  while (!relative.empty() && (relative.front() == L'\\' || relative.front() == L'/')) relative.remove_prefix(1);
  if (relative.empty()) return path;
  if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
  path += relative;
  return path;
}

}  // namespace velamen
