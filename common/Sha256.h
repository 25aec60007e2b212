#pragma once
// SHA-256 (FIPS 180-4). The suite's own, so that judging a file's content
// does not load the system's cryptography provider and everything it pulls
// in on the way to the first window.

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/HashBlocks.h"
#include "common/Sha256Compress.h"

namespace velamen {

using Sha256Digest = std::array<std::uint8_t, 32>;

struct Sha256Algorithm {
  using State = Sha256State;
  using Digest = Sha256Digest;
  static constexpr State kInitialState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  static constexpr std::endian kLengthOrder = std::endian::big;
  static void Compress(State& state, const unsigned char* blocks, std::size_t count) noexcept;
  static Digest Output(const State& state) noexcept;
};

using Sha256Hasher = BlockHasher<Sha256Algorithm>;

Sha256Digest ComputeSha256(std::string_view bytes) noexcept;

// 64 lower-case hexadecimal digits, two per byte in order.
std::string Sha256Text(const Sha256Digest& digest);

}  // namespace velamen
