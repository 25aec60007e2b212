#include "suite/qornetbase/FileDigest.h"

#include <windows.h>
#include <bcrypt.h>

#include <vector>

#include "common/UniqueHandle.h"

namespace velamen::netbase {
namespace {

struct AlgorithmTraits {
  using Handle = BCRYPT_ALG_HANDLE;
  static Handle Invalid() noexcept { return nullptr; }
  static bool IsValid(Handle h) noexcept { return h != nullptr; }
  static void Close(Handle h) noexcept { ::BCryptCloseAlgorithmProvider(h, 0); }
};

struct HashTraits {
  using Handle = BCRYPT_HASH_HANDLE;
  static Handle Invalid() noexcept { return nullptr; }
  static bool IsValid(Handle h) noexcept { return h != nullptr; }
  static void Close(Handle h) noexcept { ::BCryptDestroyHash(h); }
};

constexpr DWORD kChunkBytes = 64 * 1024;
constexpr ULONG kDigestBytes = 32;

bool Succeeded(NTSTATUS status) { return status >= 0; }

}  // namespace

std::optional<std::string> Sha256OfOpenFile(HANDLE file) {
  if (::SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return std::nullopt;
  UniqueHandle<AlgorithmTraits> algorithm;
  UniqueHandle<HashTraits> hash;
  if (!Succeeded(::BCryptOpenAlgorithmProvider(algorithm.put(), BCRYPT_SHA256_ALGORITHM, nullptr, 0)) ||
      !Succeeded(::BCryptCreateHash(algorithm.get(), hash.put(), nullptr, 0, nullptr, 0, 0))) {
    return std::nullopt;
  }

  std::vector<UCHAR> chunk(kChunkBytes);
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(file, chunk.data(), kChunkBytes, &read, nullptr)) return std::nullopt;
    if (read == 0) break;
    if (!Succeeded(::BCryptHashData(hash.get(), chunk.data(), read, 0))) return std::nullopt;
  }

  UCHAR digest[kDigestBytes] = {};
  if (!Succeeded(::BCryptFinishHash(hash.get(), digest, kDigestBytes, 0))) return std::nullopt;
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(kDigestBytes * 2);
  for (UCHAR byte : digest) {
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 0xF]);
  }
  return text;
}

}  // namespace velamen::netbase
