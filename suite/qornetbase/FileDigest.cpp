/*
 * Hashes an open file's whole content with SHA-256 by rewinding it and feeding 64 KiB chunks until
 * a read returns nothing, then formats the result as text.
 */
#include "suite/qornetbase/FileDigest.h"

#include <vector>

#include "common/Sha256.h"

namespace velamen::netbase {
namespace {

constexpr DWORD kChunkBytes = 64 * 1024;

}  // namespace

std::optional<std::string> Sha256OfOpenFile(HANDLE file) {
  // Rewinding makes the digest independent of where earlier reads left the file pointer.
  if (::SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return std::nullopt;
  Sha256Hasher hasher;
  std::vector<unsigned char> chunk(kChunkBytes);
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(file, chunk.data(), kChunkBytes, &read, nullptr)) return std::nullopt;
    if (read == 0) break;
    hasher.Update(chunk.data(), read);
  }
  return Sha256Text(hasher.Finish());
}

}  // namespace velamen::netbase
