/*
 * Delete splits a path into the scan's root folder and the names below it, and checks that the
 * names are plain. It then looks up the root's volume and path, cached per deleter. Next it opens
 * the entry itself and compares its real location with the root followed by the names. Only on a
 * match is that handle marked for deletion. A file that refuses gets its attributes cleared for
 * one retry, then restored.
 */
#include "clean/TraceDeleter.h"

#include <windows.h>

#include <vector>

#include "clean/LongPath.h"
#include "common/CaseInsensitive.h"
#include "common/UniqueHandle.h"

namespace velamen {
namespace {

// All share modes, so opening does not fail merely because another process holds the entry open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// What a file's attributes may be set back to.
constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                      FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                                      FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The volume serial comes from GetFileInformationByHandle and the path on the volume from
// FileNameInfo. FileNameLength is in bytes, hence the division. The caller's buffer is reused
// between calls.
std::optional<FileLocation> LocationOf(HANDLE handle, std::vector<BYTE>& buffer) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return std::nullopt;
  auto* name = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
  if (!::GetFileInformationByHandleEx(handle, FileNameInfo, name, static_cast<DWORD>(buffer.size()))) {
    return std::nullopt;
  }
  return FileLocation{info.dwVolumeSerialNumber, std::wstring(name->FileName, name->FileNameLength / sizeof(wchar_t))};
}

// The folder itself, followed wherever links take it: where rows were found
// is trusted as given.
ScopedHandle OpenFolder(const std::wstring& folder) {
  std::wstring path = ToExtendedPath(folder);
  while (path.size() > 1 && path.back() == L'\\' && path[path.size() - 2] != L':') path.pop_back();
  // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder; only attribute access is asked for.
  return ScopedHandle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// The entry itself: a link is opened as the link, never as its target.
ScopedHandle OpenEntry(const std::wstring& path) {
  // DELETE for the disposition, and attribute rights to read, clear and restore the attributes.
  return ScopedHandle(::CreateFileW(ToExtendedPath(path).c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                    kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool MarkForDeletion(HANDLE entry) {
  // TRUE marks the entry for removal once its handles close; the handle here closes when Delete
  // returns.
  FILE_DISPOSITION_INFO info{TRUE};
  return ::SetFileInformationByHandle(entry, FileDispositionInfo, &info, sizeof(info)) != FALSE;
}

bool SetAttributes(HANDLE entry, DWORD attributes) {
  FILE_BASIC_INFO info{};  // times of 0 stay as they are
  info.FileAttributes = attributes;
  return ::SetFileInformationByHandle(entry, FileBasicInfo, &info, sizeof(info)) != FALSE;
}

}  // namespace

bool IsPlainRelativePath(std::wstring_view relative) {
  // For example, "\a\b.tmp" passes, while "", "a\\b", "a\..\b", "a:s" and "a/b" fail.
  if (!relative.empty() && relative.front() == L'\\') relative.remove_prefix(1);
  if (relative.empty() || relative.find_first_of(L":/") != std::wstring_view::npos) return false;
  for (size_t start = 0;;) {
    const size_t end = relative.find(L'\\', start);
    const std::wstring_view name = relative.substr(start, end == std::wstring_view::npos ? end : end - start);
    if (name.empty() || name == L"." || name == L"..") return false;
    if (end == std::wstring_view::npos) return true;
    start = end + 1;
  }
}

bool IsSamePlace(std::wstring_view entryPath, std::wstring_view rootPath, std::wstring_view relative) {
  // Drops one leading separator from relative and all trailing ones from root, so "\x" with "a"
  // and "\x\" with "\a" both become "\x\a".
  if (!relative.empty() && relative.front() == L'\\') relative.remove_prefix(1);
  while (!rootPath.empty() && rootPath.back() == L'\\') rootPath.remove_suffix(1);
  std::wstring expected(rootPath);
  expected += L'\\';
  expected += relative;
  return EqualsIgnoringCase(entryPath, expected);
}

bool CTraceDeleter::Delete(const std::wstring& path, size_t rootLength) {
  // Some characters must follow the root; a zero length or one covering the whole path is refused.
  if (rootLength == 0 || rootLength >= path.size()) return false;
  const std::wstring_view relative = std::wstring_view(path).substr(rootLength);
  if (!IsPlainRelativePath(relative)) return false;
  const std::optional<FileLocation>& root = RootLocation(path.substr(0, rootLength));
  if (!root) return false;

  const ScopedHandle entry = OpenEntry(path);
  if (!entry) return false;
  const std::optional<FileLocation> found = LocationOf(entry.get(), nameBuffer_);
  // Both the volume serial and the path must match; a folder on the way that was swapped for a
  // link resolves elsewhere and fails here.
  if (!found || found->volume != root->volume || !IsSamePlace(found->path, root->path, relative)) return false;
  FILE_BASIC_INFO basic{};
  // The attributes are read before the first try so that they can be restored after a retry.
  if (!::GetFileInformationByHandleEx(entry.get(), FileBasicInfo, &basic, sizeof(basic))) return false;
  if (MarkForDeletion(entry.get())) return true;
  // Folders get only the first try: a folder that will not go, for example one not empty, is never
  // retried.
  if ((basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;

  if (!SetAttributes(entry.get(), FILE_ATTRIBUTE_NORMAL)) return false;
  const bool marked = MarkForDeletion(entry.get());
  const DWORD original = basic.FileAttributes & kSettableAttributes;
  // Restored whether or not the mark succeeded, before the handle closes. For example, an original
  // of READONLY|ARCHIVE comes back as both bits; if none of the settable bits was set, the entry
  // gets NORMAL.
  SetAttributes(entry.get(), original != 0 ? original : FILE_ATTRIBUTE_NORMAL);
  return marked;
}

// A root that cannot be opened is cached as empty too, so every row under it is refused without
// opening the folder again.
const std::optional<FileLocation>& CTraceDeleter::RootLocation(const std::wstring& root) {
  auto found = roots_.find(root);
  if (found != roots_.end()) return found->second;
  const ScopedHandle folder = OpenFolder(root);
  std::optional<FileLocation> location;
  if (folder) location = LocationOf(folder.get(), nameBuffer_);
  // References to unordered_map elements stay valid across later inserts, so the returned
  // reference lasts as long as the deleter.
  return roots_.emplace(root, std::move(location)).first->second;
}

}  // namespace velamen
