/*
 * Loads Version.dll once, by full system-folder path, and builds a process-wide table of three of
 * its functions. QueryFixedVersion uses that table to copy the fixed version block out of a
 * version resource.
 */
#include "common/VersionApi.h"

#include "common/SystemFolders.h"
#include "common/UniqueHandle.h"
#include "common/DllEntry.h"

namespace velamen {
namespace {

template <typename Fn>
Fn Lookup(HMODULE module, const char* name) noexcept {
  return DllEntry<Fn>(module, name).get();
}

}  // namespace

const VersionApi& GetVersionApi() noexcept {
  // The library stays loaded for the life of the process, as the table
  // points into it.
  static const ScopedModule library(::LoadLibraryW(SystemFolderPath(L"Version.dll").c_str()));
  static const VersionApi api = [] {
    VersionApi table;
    if (!library) return table;
    table.getFileVersionInfoSize = Lookup<decltype(table.getFileVersionInfoSize)>(library.get(), "GetFileVersionInfoSizeW");
    table.getFileVersionInfo = Lookup<decltype(table.getFileVersionInfo)>(library.get(), "GetFileVersionInfoW");
    table.verQueryValue = Lookup<decltype(table.verQueryValue)>(library.get(), "VerQueryValueW");
    // A table missing any function is replaced by an empty one, so ok() is all or nothing.
    return table.ok() ? table : VersionApi{};
  }();
  return api;
}

bool QueryFixedVersion(void* versionBlock, VS_FIXEDFILEINFO* info) noexcept {
  const VersionApi& api = GetVersionApi();
  if (!api.ok() || versionBlock == nullptr) return false;
  void* fixed = nullptr;
  UINT size = 0;
  // Passing "\" asks for the root block. The size check keeps a block shorter than
  // VS_FIXEDFILEINFO from being copied.
  if (!api.verQueryValue(versionBlock, L"\\", &fixed, &size) || fixed == nullptr || size < sizeof(VS_FIXEDFILEINFO)) {
    return false;
  }
  *info = *static_cast<const VS_FIXEDFILEINFO*>(fixed);
  return true;
}

}  // namespace velamen
