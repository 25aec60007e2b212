#pragma once
// Depth-first walk of a folder tree with the system's find calls, folders
// listed after their contents.
//
// A folder that is a reparse point (junction, symbolic link, mount point) is
// listed as an entry of its own but never entered, so a walk stays inside
// the tree it was given whatever links lie in it. Paths of any length are
// walked through their extended-length form.

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace velamen {

struct FoundEntry {
  // The folder as given, a separator and the names below it.
  const std::wstring& path;
  // The same entry in the extended-length form, for file calls.
  const std::wstring& extendedPath;
  DWORD attributes;
  ULONGLONG size;

  bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  bool IsReparsePoint() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
};

struct WalkOptions {
  // "*#*", "*" and "" mean every name; the pattern applies to folders too.
  std::wstring_view pattern{};
  // List the starting folder itself after its contents (subfolders always are).
  bool includeSelf = false;
  // Tested before every entry: once set, the walk ends and lists nothing more.
  const std::atomic<bool>* stop = nullptr;
  // When given and answering true for a folder, the folder is neither
  // entered nor listed.
  std::function<bool(std::wstring_view folderPath)> skipFolder{};
};

// Calls onEntry for every entry below `folder` ("." and ".." excepted), in
// the order the system lists them, each subfolder's contents before the
// subfolder. An empty folder argument lists nothing; a folder that cannot be
// read lists nothing of its own.
void WalkFolder(const std::wstring& folder, const WalkOptions& options,
                const std::function<void(const FoundEntry&)>& onEntry);

}  // namespace velamen
