/*
 * Provides two SHA-256 compression functions and picks between them. The portable one works one
 * block at a time. The other runs on the processor's SHA extensions and keeps the state in two
 * vector registers across a whole run of blocks. Both add each block's result into the eight state
 * words, so a run may be split anywhere on a 64-byte boundary. FastestSha256Compressor makes the
 * CPUID check once, and the extension path is handed out only when that check passes.
 */
#include "common/Sha256Compress.h"

#include <cpuid.h>
#include <immintrin.h>

#include <bit>

namespace velamen {
namespace {

constexpr std::size_t kBlockBytes = 64;

// There is one constant per round. They are aligned to 16 bytes because the vector path reads them
// four at a time with an aligned load.
alignas(16) constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Message words are big-endian whatever the host order, so bytes 01 02 03 04 read as 0x01020304.
std::uint32_t BigEndianWord(const unsigned char* bytes) noexcept {
  return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
         (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
}

// The message schedule is kept as a ring of sixteen words, computed as the
// rounds need them: the whole 64-word schedule would not stay in registers
// on 32-bit x86 either, and the ring keeps it in one cache line.
void CompressBlock(Sha256State& state, const unsigned char* block) noexcept {
  std::uint32_t w[16];
  for (int i = 0; i < 16; ++i) w[i] = BigEndianWord(block + 4 * i);
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
#pragma GCC unroll 64
  for (int i = 0; i < 64; ++i) {
    if (i >= 16) {
      // Before this step, w[i & 15] still holds word i-16. Adding the sigma mixes of words i-15
      // and i-2, plus word i-7, turns it into word i in place. At i = 16 this is w[0] += s0(w[1])
      // + w[9] + s1(w[14]).
      const std::uint32_t w15 = w[(i - 15) & 15], w2 = w[(i - 2) & 15];
      const std::uint32_t s0 = std::rotr(w15, 7) ^ std::rotr(w15, 18) ^ (w15 >> 3);
      const std::uint32_t s1 = std::rotr(w2, 17) ^ std::rotr(w2, 19) ^ (w2 >> 10);
      w[i & 15] += s0 + w[(i - 7) & 15] + s1;
    }
    // The choice term g ^ (e & (f ^ g)) equals (e & f) ^ (~e & g), and the majority term below
    // equals (a & b) ^ (a & c) ^ (b & c). Both use fewer operations.
    const std::uint32_t t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) + (g ^ (e & (f ^ g))) +
                             kRoundConstants[i] + w[i & 15];
    const std::uint32_t t2 = (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) | (c & (a | b)));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

// The SHA extensions keep the working variables as two vectors, ABEF and
// CDGH, and run two rounds per instruction; the schedule is four vectors of
// four words, each rewritten in place for the rounds twelve to sixteen
// ahead of it.
__attribute__((target("sha,sse4.1,ssse3"))) void CompressOnShaExtensions(Sha256State& state,
                                                                         const unsigned char* blocks,
                                                                         std::size_t count) noexcept {
  const __m128i byteSwap = _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  // The eight words are rearranged into the two vectors the round instruction takes, named from
  // the highest lane down: ABEF holds a, b, e, f and CDGH holds c, d, g, h.
  const __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

  for (; count > 0; --count, blocks += kBlockBytes) {
    const __m128i abefBefore = abef;
    const __m128i cdghBefore = cdgh;
    __m128i schedule[4];
#pragma GCC unroll 16
    for (int group = 0; group < 16; ++group) {
      __m128i& words = schedule[group & 3];
      if (group < 4) {
        words = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * group)), byteSwap);
      }
      // Four message words plus their round constants. The instruction uses the low two, and the
      // shuffle below moves the high two down for the second pair of rounds.
      __m128i input = _mm_add_epi32(words, _mm_load_si128(reinterpret_cast<const __m128i*>(&kRoundConstants[4 * group])));
      // After two rounds the old ABEF is the new CDGH. So the result is stored over cdgh, and the
      // next instruction takes the vectors with their roles swapped. After the pair, abef again
      // holds ABEF.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, input);
      // Finishes the words four groups ahead. It adds words i-7, cut by alignr from this vector
      // and the one before, to what msg1 started, then runs msg2 with this group's words. Group 3
      // makes words 16 to 19, and group 14 makes the last, 60 to 63.
      if (group >= 3 && group < 15) {
        __m128i& next = schedule[(group + 1) & 3];
        next = _mm_add_epi32(next, _mm_alignr_epi8(words, schedule[(group + 3) & 3], 4));
        next = _mm_sha256msg2_epu32(next, words);
      }
      input = _mm_shuffle_epi32(input, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, input);
      // Starts the words the previous group's vector will hold four groups later. From group 13
      // on, no later words remain to start.
      if (group >= 1 && group < 13) {
        __m128i& previous = schedule[(group + 3) & 3];
        previous = _mm_sha256msg1_epu32(previous, words);
      }
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }

  // Undoes the opening rearrangement: a, b, c, d go back to state[0..3] and e, f, g, h to
  // state[4..7].
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

bool ProcessorHasShaExtensions() noexcept {
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  // Leaf 1 reports SSSE3 and SSE4.1, which the extension path needs for its byte shuffles, alignr
  // and blends. The SHA bit lives in leaf 7.
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  if ((ecx & bit_SSSE3) == 0 || (ecx & bit_SSE4_1) == 0) return false;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  return (ebx & bit_SHA) != 0;
}

}  // namespace

void Sha256CompressPortable(Sha256State& state, const unsigned char* blocks, std::size_t count) noexcept {
  for (; count > 0; --count, blocks += kBlockBytes) CompressBlock(state, blocks);
}

Sha256Compressor Sha256ShaExtensionsCompressor() noexcept {
  return ProcessorHasShaExtensions() ? &CompressOnShaExtensions : nullptr;
}

Sha256Compressor FastestSha256Compressor() noexcept {
  // A function-local static, so CPUID runs once and every caller gets the same choice.
  static const Sha256Compressor fastest = [] {
    const Sha256Compressor extensions = Sha256ShaExtensionsCompressor();
    return extensions != nullptr ? extensions : &Sha256CompressPortable;
  }();
  return fastest;
}

}  // namespace velamen
