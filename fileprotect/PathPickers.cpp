#include "fileprotect/PathPickers.h"

#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <memory>
#include <vector>

namespace velamen {
namespace {

struct CoTaskMemDeleter {
  void operator()(void* memory) const { ::CoTaskMemFree(memory); }
};
using ScopedItemIdList = std::unique_ptr<ITEMIDLIST, CoTaskMemDeleter>;

// Room for long paths: a chosen path is never cut short.
constexpr DWORD kPathChars = 32768;
constexpr wchar_t kAllFilesFilter[] = L"所有文件(*.*)\0*.*\0";

}  // namespace

std::optional<std::wstring> PickFolder(HWND owner) {
  BROWSEINFOW browse = {};
  browse.hwndOwner = owner;
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  const ScopedItemIdList chosen(::SHBrowseForFolderW(&browse));
  if (!chosen) return std::nullopt;
  std::vector<wchar_t> path(kPathChars, L'\0');
  if (!::SHGetPathFromIDListEx(chosen.get(), path.data(), kPathChars, GPFIDL_DEFAULT)) return std::nullopt;
  return std::wstring(path.data());
}

std::optional<std::wstring> PickFile(HWND owner) {
  std::vector<wchar_t> path(kPathChars, L'\0');
  OPENFILENAMEW open = {};
  open.lStructSize = sizeof(open);
  open.hwndOwner = owner;
  // The filter is a list of pairs ending in an empty string: the literal's
  // own terminator ends it.
  open.lpstrFilter = kAllFilesFilter;
  open.lpstrFile = path.data();
  open.nMaxFile = kPathChars;
  open.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_HIDEREADONLY;
  if (!::GetOpenFileNameW(&open)) return std::nullopt;
  return std::wstring(path.data());
}

}  // namespace velamen
