#include "suite/qornetbase/FileIdentity.h"

#include <winternl.h>

namespace velamen::netbase {

// GetFileInformationByHandle would give the index too, but it also asks for
// the volume's serial number, which under Wine is a round trip to the mount
// manager's process (about half a millisecond, several times per judged
// file); the index alone is a plain query of the file.
std::optional<FileIdentity> IdentityOf(HANDLE file) {
  FILE_BASIC_INFO basic = {};
  FILE_STANDARD_INFO standard = {};
  FILE_INTERNAL_INFORMATION internal = {};
  IO_STATUS_BLOCK status = {};
  if (!::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
      !::GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) ||
      !NT_SUCCESS(::NtQueryInformationFile(file, &status, &internal, sizeof internal, FileInternalInformation))) {
    return std::nullopt;
  }
  return FileIdentity{static_cast<ULONGLONG>(internal.IndexNumber.QuadPart),
                      static_cast<ULONGLONG>(standard.EndOfFile.QuadPart),
                      static_cast<ULONGLONG>(basic.LastWriteTime.QuadPart), basic.ChangeTime.QuadPart};
}

}  // namespace velamen::netbase
