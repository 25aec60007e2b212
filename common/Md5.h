#pragma once
// MD5 (RFC 1321) and the lower-case hexadecimal text of a digest. Used for
// request signatures, not for security.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/HashBlocks.h"

namespace velamen {

using Md5Digest = std::array<std::uint8_t, 16>;

struct Md5Algorithm {
  using State = std::array<std::uint32_t, 4>;
  using Digest = Md5Digest;
  static constexpr State kInitialState = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  static constexpr std::endian kLengthOrder = std::endian::little;
  static void Compress(State& state, const unsigned char* blocks, std::size_t count) noexcept;
  static Digest Output(const State& state) noexcept;
};

using Md5Hasher = BlockHasher<Md5Algorithm>;

Md5Digest ComputeMd5(std::string_view bytes) noexcept;

// 32 lower-case hexadecimal digits, two per byte in order ("%02x").
std::wstring DigestText(const Md5Digest& digest);

}  // namespace velamen
