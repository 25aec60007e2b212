/*
 * Binds the generic block hasher to SHA-256. Compression goes to the compressor picked for this
 * processor, and the finished state becomes a 32-byte digest.
 */
#include "common/Sha256.h"

#include <bit>

#include "common/Sha256Compress.h"

namespace velamen {
void Sha256Algorithm::Compress(State& state, const unsigned char* blocks, std::size_t count) noexcept {
  FastestSha256Compressor()(state, blocks, count);
}

Sha256Digest Sha256Algorithm::Output(const State& state) noexcept {
  Sha256Digest digest;
  for (std::size_t i = 0; i < state.size(); ++i) {
    // Each state word is written high byte first, so 0x01234567 in state[i] becomes bytes 01 23 45
    // 67 at digest[4i].
    for (int byte = 0; byte < 4; ++byte) digest[4 * i + byte] = static_cast<std::uint8_t>(state[i] >> (24 - 8 * byte));
  }
  return digest;
}

Sha256Digest ComputeSha256(std::string_view bytes) noexcept {
  Sha256Hasher hasher;
  hasher.Update(bytes.data(), bytes.size());
  return hasher.Finish();
}

std::string Sha256Text(const Sha256Digest& digest) { return LowerHexDigits<char>(digest); }

}  // namespace velamen
