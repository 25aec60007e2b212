#pragma once
// Deletes file-trace entries, each only as the entry itself and only where
// it was found.
//
// Between a scan and its clean, a folder on the way may have been replaced
// by a link to somewhere else, and the entry itself may be a link. So an
// entry is opened without following a link at its end, the file system is
// asked where the open handle really lies (volume and path, links
// resolved), and the handle is deleted only when that is the folder it was
// found in followed by the same names; the deletion goes through that very
// handle, leaving no gap for a swap.
//
// Folders go only when empty. A file that will not go (read-only) loses its
// attributes for one more try and gets them back afterwards, so other names
// of the same file (hard links) keep them.

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velamen {

// True when `relative` (what follows the folder a scan started from) is a
// row of plain names: no empty name, no "." or "..", no stream or drive
// separator; a leading separator is allowed.
bool IsPlainRelativePath(std::wstring_view relative);

// True when the path on its volume of an open entry (`entryPath`) is that
// of its folder (`rootPath`) followed by `relative`, without regard to case.
bool IsSamePlace(std::wstring_view entryPath, std::wstring_view rootPath, std::wstring_view relative);

// Where an open file or folder lies: its volume and its path on the volume,
// as the file system reached it.
struct FileLocation {
  DWORD volume = 0;
  std::wstring path;
};

class CTraceDeleter {
 public:
  // Deletes `path`, found below the folder named by its first `rootLength`
  // characters. False when it was not deleted (refused, gone, in use, a
  // folder not empty).
  bool Delete(const std::wstring& path, size_t rootLength);

 private:
  // Where a folder rows were found in lies, asked once per clean; none when
  // the folder cannot be opened.
  const std::optional<FileLocation>& RootLocation(const std::wstring& root);

  std::unordered_map<std::wstring, std::optional<FileLocation>> roots_;
  // Room for the longest path a file system answers.
  std::vector<BYTE> nameBuffer_ = std::vector<BYTE>(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
};

}  // namespace velamen
