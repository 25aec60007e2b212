#pragma once
// What tells one content of a file from another without reading it: the
// file index (a replaced file is a new file), its size, its last write time
// (a rewritten file is newer) and its change time, which the system sets on
// every write and no caller can set back. Identities are compared for one
// path at a time, so the path stands for the volume.

#include <windows.h>

#include <optional>

namespace velamen::netbase {

struct FileIdentity {
  ULONGLONG index = 0;
  ULONGLONG size = 0;
  ULONGLONG lastWrite = 0;
  LONGLONG changed = 0;

  bool operator==(const FileIdentity&) const = default;
};

// Nothing when the handle's file cannot be described.
std::optional<FileIdentity> IdentityOf(HANDLE file);

}  // namespace velamen::netbase
