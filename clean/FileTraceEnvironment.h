#pragma once
// What the file-trace scan reads from the machine: the folders it walks, the
// clean-time record and the clock. Tests give scratch folders and a fixed
// clock.

#include <cstdint>
#include <functional>
#include <string>

namespace velamen {

struct FileTraceFolders {
  std::wstring internetCache;  // the browser cache, with a trailing backslash
  std::wstring recent;         // the recent-documents shortcuts, with a trailing backslash
  std::wstring temp;           // the user's temporary folder
  std::wstring windows;        // the Windows folder; its drive is never scanned as temp
};

struct FileTraceEnvironment {
  FileTraceFolders folders;
  std::wstring cleanTimeRecordPath;
  // Seconds since 1970-01-01 UTC.
  std::function<std::int64_t()> clock;
};

// This user's folders, record and the system clock. A folder the system does
// not know is empty, and nothing is scanned in it.
FileTraceEnvironment SystemFileTraceEnvironment();

}  // namespace velamen
