#pragma once
// The SHA-256 compression function over runs of whole 64-byte blocks: the
// portable one, and one on the processor's SHA extensions, several times as
// fast. Judging the suite's files hashes megabytes on the way to the first
// window, so the hasher takes the fastest this processor runs.

#include <array>
#include <cstddef>
#include <cstdint>

namespace velamen {

using Sha256State = std::array<std::uint32_t, 8>;
using Sha256Compressor = void (*)(Sha256State& state, const unsigned char* blocks, std::size_t count) noexcept;

void Sha256CompressPortable(Sha256State& state, const unsigned char* blocks, std::size_t count) noexcept;

// The one on the SHA extensions, or null when this processor lacks them (or
// the SSSE3 and SSE4.1 they are used with).
Sha256Compressor Sha256ShaExtensionsCompressor() noexcept;

// The fastest of them on this processor, chosen on the first call.
Sha256Compressor FastestSha256Compressor() noexcept;

}  // namespace velamen
