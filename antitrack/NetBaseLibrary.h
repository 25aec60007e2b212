#pragma once
// The transfer entries of the suite's network library (QorNetBase.dll):
// libcurl's easy interface exported by number, used with libcurl's option
// numbers. Bound once, on first use, from any thread.

#include <mutex>
#include <string>

#include "antitrack/SuiteEntries.h"
#include "common/UniqueHandle.h"

namespace velamen {

// libcurl's option numbers and the write callback's shape.
inline constexpr int kOptTimeoutMs = 155;
inline constexpr int kOptUrl = 10002;
inline constexpr int kOptWriteFunction = 20011;
inline constexpr int kOptWriteData = 10001;
inline constexpr int kOptHttpGet = 80;
using WriteCallback = size_t (*)(char* data, size_t size, size_t count, void* userData);

// Each entry is null when the library or that export is missing.
struct NetBaseEntries {
  void (*cleanup)(void* transfer) = nullptr;                   // ordinal 0
  void* (*init)() = nullptr;                                   // ordinal 4
  int (*perform)(void* transfer) = nullptr;                    // ordinal 6
  int (*setOption)(void* transfer, int option, ...) = nullptr;  // ordinal 11
};

class NetBaseLibrary {
 public:
  // `path`: the library's full path, loaded through `load` on first use.
  NetBaseLibrary(std::wstring path, LibraryLoader load) : path_(std::move(path)), load_(std::move(load)) {}
  NetBaseLibrary(const NetBaseLibrary&) = delete;
  NetBaseLibrary& operator=(const NetBaseLibrary&) = delete;

  const NetBaseEntries& Entries();

 private:
  std::wstring path_;
  LibraryLoader load_;
  std::once_flag bound_;
  ScopedModule module_;  // declared before the entries that point into it
  NetBaseEntries entries_;
};

}  // namespace velamen
