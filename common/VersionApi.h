#pragma once
// The version-resource functions, taken from Version.dll in the system
// folder: a library of that name beside the program must never be loaded in
// its place.

#include <windows.h>

namespace velamen {

// Loaded once per process; a missing library or function leaves the whole
// table empty (ok() false), and callers then answer their default.
struct VersionApi {
  decltype(&::GetFileVersionInfoSizeW) getFileVersionInfoSize = nullptr;
  decltype(&::GetFileVersionInfoW) getFileVersionInfo = nullptr;
  decltype(&::VerQueryValueW) verQueryValue = nullptr;

  bool ok() const noexcept { return getFileVersionInfoSize && getFileVersionInfo && verQueryValue; }
};
const VersionApi& GetVersionApi() noexcept;

// The fixed block ("\") of a version resource held in writable memory.
bool QueryFixedVersion(void* versionBlock, VS_FIXEDFILEINFO* info) noexcept;

}  // namespace velamen
