/*
 * Maps special-folder names to shell folder ids through a fixed table, and ids to paths through
 * the shell. Several spellings share one id, so different names in rule files reach the same
 * folder.
 */
#include "common/ShellFolder.h"

#include <windows.h>
#include <shlobj.h>

namespace velamen {
namespace {

struct SpecialFolderName {
  const wchar_t* name;
  int folderId;
};

// Looked up in this order; the first match wins.
constexpr SpecialFolderName kSpecialFolders[] = {
    {L"CSIDL_STARTUP", 7},
    {L"CSIDL_COMMON_STARTUP", 24},
    {L"CSIDL_DESKTOPFOLDER", 16},
    {L"CSIDL_DESKTOPDIRECTORY", 16},
    {L"CSIDL_COMMON_DESKTOPDIRECTORY", 25},
    {L"CSIDL_HISTORY", 34},
    {L"CSIDL_INTERNET_CACHE", 32},
    {L"CSIDL_COOKIES", 33},
    {L"CSIDL_APPDATA", 26},
    {L"CSIDL_MYDOCUMENTS", 5},
    {L"CSIDL_PERSONAL", 5},
    {L"CSIDL_COMMON_PROGRAMS", 23},
    {L"CSIDL_FONTS", 20},
    {L"CSIDL_SYSTEM", 37},
    {L"CSIDL_SYSTEMX86", 41},
    {L"CSIDL_SYSTEM32", 37},
    {L"SYSTEM32", 37},
    {L"\\SYSTEM32", 37},
    {L"CSIDL_WINDOWS", 36},
    {L"WINDIR", 36},
    {L"CSIDL_PROGRAM_FILES_COMMON", 43},
    {L"CSIDL_COMMON_APPDATA", 35},
    {L"CSIDL_COMMON_DOCUMENTS", 46},
    {L"CSIDL_PROGRAM_FILES", 38},
    {L"CSIDL_LOCAL_APPDATA", 28},
    {L"CSIDL_FAVORITES", 6},
    {L"CSIDL_PROFILE", 40},
    {L"CSIDL_PROGRAMS", 2},
    {L"CSIDL_STARTMENU", 11},
    {L"CSIDL_COMMON_STARTMENU", 22},
    {L"CSIDL_SENDTO", 9},
    {L"SYSTEMROOT", 36},
    {L"\\SYSTEMROOT", 36},
};

}  // namespace

int SpecialFolderFromName(const std::wstring& name) {
  std::wstring upper = name;
  // Upper-casing happens in place, so "csidl_appdata" matches "CSIDL_APPDATA" and answers 26.
  // Empty names skip the call.
  if (!upper.empty()) ::CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  // A linear scan. Names that match no entry fall through to 0.
  for (const SpecialFolderName& entry : kSpecialFolders) {
    if (upper == entry.name) return entry.folderId;
  }
  return 0;
}

std::wstring SpecialFolderPath(int folderId) {
  wchar_t path[MAX_PATH] = {};
  // The buffer is MAX_PATH wide characters, as this call requires. FALSE keeps a missing folder
  // from being created, so a failure answers empty.
  if (!::SHGetSpecialFolderPathW(nullptr, path, folderId, FALSE)) return {};
  return path;
}

std::wstring SpecialFolderPathWithBackslash(int folderId) {
  std::wstring path = SpecialFolderPath(folderId);
  // A folder redirected to a drive root already ends with one.
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  return path;
}

}  // namespace velamen
