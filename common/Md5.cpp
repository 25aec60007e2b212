/*
 * Provides MD5's block compression for BlockHasher. Each 64-byte block is read as sixteen
 * little-endian words and run through four rounds of sixteen steps, and the rounds differ only in
 * their mixing function and word order. The result is added into the state. Output copies the
 * state words out as the digest, and ComputeMd5 and DigestText give one-shot hashing and
 * lower-case hex text.
 */
#include "common/Md5.h"

#include <bit>
#include <cstring>

namespace velamen {
namespace {

// MD5's 64 per-step additive constants, indexed by round times 16 plus step.
constexpr std::uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// One row of rotation amounts per round; step i uses entry i & 3, so step 5 of round 0 rotates by
// 12.
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

struct RoundF {
  static std::uint32_t Mix(std::uint32_t b, std::uint32_t c, std::uint32_t d) { return d ^ (b & (c ^ d)); }
  static int Word(int i) { return i; }
};
struct RoundG {
  // The terms share no bits, so "+" is "|"; written as a sum, the term
  // without b (the value just computed) is ready before b is.
  static std::uint32_t Mix(std::uint32_t b, std::uint32_t c, std::uint32_t d) { return (~d & c) + (d & b); }
  // Step 3 takes word (5*3+1) & 15 = 0.
  static int Word(int i) { return (5 * i + 1) & 15; }
};
struct RoundH {
  static std::uint32_t Mix(std::uint32_t b, std::uint32_t c, std::uint32_t d) { return b ^ c ^ d; }
  // Step 0 takes word 5, and step 1 takes word 8.
  static int Word(int i) { return (3 * i + 5) & 15; }
};
struct RoundI {
  static std::uint32_t Mix(std::uint32_t b, std::uint32_t c, std::uint32_t d) { return c ^ (b | ~d); }
  static int Word(int i) { return (7 * i) & 15; }
};

// Sixteen steps of one round; fully unrolled, the rotation of a, b, c, d
// costs nothing and every index and constant folds away.
template <typename Round, int kRound>
inline void RunRound(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d,
                     const std::uint32_t* words) noexcept {
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i) {
    // a, the constant and the word do not wait for b: add them first.
    const std::uint32_t sum = (a + kSines[kRound * 16 + i] + words[Round::Word(i)]) + Round::Mix(b, c, d);
    // Shifts the registers so that the new value lands in b and the old d moves to a.
    a = d;
    d = c;
    c = b;
    b += std::rotl(sum, kShifts[kRound][i & 3]);
  }
}

void CompressBlock(Md5Algorithm::State& state, const unsigned char* block) noexcept {
  // The memcpy reads words in host byte order, which matches MD5's words only on a little-endian
  // host; the assert stops the build anywhere else.
  static_assert(std::endian::native == std::endian::little, "MD5 words are little-endian");
  std::uint32_t words[16];
  std::memcpy(words, block, sizeof(words));
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  RunRound<RoundF, 0>(a, b, c, d, words);
  RunRound<RoundG, 1>(a, b, c, d, words);
  RunRound<RoundH, 2>(a, b, c, d, words);
  RunRound<RoundI, 3>(a, b, c, d, words);
  // Adding the block's result to the incoming state, rather than replacing it, is what chains one
  // block to the next.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void Md5Algorithm::Compress(State& state, const unsigned char* blocks, std::size_t count) noexcept {
  for (; count > 0; --count, blocks += HashBlocks::kBlockBytes) CompressBlock(state, blocks);
}

Md5Digest Md5Algorithm::Output(const State& state) noexcept {
  Md5Digest digest;
  // Copies the state words in memory order, which on this little-endian build is MD5's digest byte
  // order.
  std::memcpy(digest.data(), state.data(), digest.size());
  return digest;
}

Md5Digest ComputeMd5(std::string_view bytes) noexcept {
  Md5Hasher hasher;
  hasher.Update(bytes.data(), bytes.size());
  return hasher.Finish();
}

std::wstring DigestText(const Md5Digest& digest) { return LowerHexDigits<wchar_t>(digest); }

}  // namespace velamen
