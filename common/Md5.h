#pragma once
// MD5 (RFC 1321) and the lower-case hexadecimal text of a digest. Used for
// request signatures, not for security.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velamen {

using Md5Digest = std::array<std::uint8_t, 16>;

// Digest of data given in any number of pieces.
class Md5Hasher {
 public:
  void Update(const void* data, std::size_t size) noexcept;
  // The digest of everything given; the hasher then starts over.
  Md5Digest Finish() noexcept;

 private:
  void Reset() noexcept;

  std::array<std::uint32_t, 4> state_ = kInitialState;
  std::uint64_t length_ = 0;  // bytes given so far
  std::array<unsigned char, 64> block_{};

  static constexpr std::array<std::uint32_t, 4> kInitialState = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
};

Md5Digest ComputeMd5(std::string_view bytes) noexcept;

// 32 lower-case hexadecimal digits, two per byte in order ("%02x").
std::wstring DigestText(const Md5Digest& digest);

}  // namespace velamen
