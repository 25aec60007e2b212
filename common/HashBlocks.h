#pragma once
// What MD5 and SHA-256 share: data cut into 64-byte blocks for a compression
// function (handed runs of whole blocks, so that a fast one keeps its state
// in registers from one block to the next), the closing padding (a 1 bit,
// zeros, the bit length in the digest's byte order), the hasher around them
// and the digest's hexadecimal text.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace velamen {

class HashBlocks {
 public:
  static constexpr std::size_t kBlockBytes = 64;

  // Hands every whole block of the data given so far to
  // compress(blocks, count), in order.
  template <typename Compress>
  void Feed(const void* data, std::size_t size, Compress&& compress) noexcept {
    const auto* in = static_cast<const unsigned char*>(data);
    std::size_t held = static_cast<std::size_t>(length_ % kBlockBytes);
    length_ += size;
    if (held > 0) {
      const std::size_t take = size < kBlockBytes - held ? size : kBlockBytes - held;
      std::memcpy(block_.data() + held, in, take);
      in += take;
      size -= take;
      if (held + take < kBlockBytes) return;
      compress(block_.data(), 1);
    }
    const std::size_t whole = size / kBlockBytes;
    if (whole > 0) compress(in, whole);
    in += whole * kBlockBytes;
    size -= whole * kBlockBytes;
    if (size > 0) std::memcpy(block_.data(), in, size);
  }

  // Pads the data and hands over the last blocks; the length starts over.
  template <typename Compress>
  void Close(std::endian lengthOrder, Compress&& compress) noexcept {
    std::uint64_t bits = length_ * 8;
    if (lengthOrder != std::endian::native) bits = ByteSwapped(bits);
    unsigned char padding[kBlockBytes + 8] = {0x80};
    const std::size_t held = static_cast<std::size_t>(length_ % kBlockBytes);
    const std::size_t padLength = (held < 56 ? 56 : 120) - held;
    std::memcpy(padding + padLength, &bits, sizeof(bits));
    Feed(padding, padLength + sizeof(bits), compress);
    length_ = 0;
  }

 private:
  static std::uint64_t ByteSwapped(std::uint64_t value) noexcept {
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i, value >>= 8) swapped = (swapped << 8) | (value & 0xFF);
    return swapped;
  }

  std::uint64_t length_ = 0;  // bytes given since the last Close
  std::array<unsigned char, kBlockBytes> block_{};
};

// The digest of data given in any number of pieces, for an algorithm that
// names its State (with kInitialState), its Digest, the byte order of the
// closing length (kLengthOrder), Compress(state, blocks, count) and
// Output(state).
template <typename Algorithm>
class BlockHasher {
 public:
  using Digest = typename Algorithm::Digest;

  void Update(const void* data, std::size_t size) noexcept {
    blocks_.Feed(data, size, Compressor());
  }

  // The digest of everything given; the hasher then starts over.
  Digest Finish() noexcept {
    blocks_.Close(Algorithm::kLengthOrder, Compressor());
    const Digest digest = Algorithm::Output(state_);
    state_ = Algorithm::kInitialState;
    return digest;
  }

 private:
  auto Compressor() noexcept {
    return [this](const unsigned char* blocks, std::size_t count) { Algorithm::Compress(state_, blocks, count); };
  }

  typename Algorithm::State state_ = Algorithm::kInitialState;
  HashBlocks blocks_;
};

// Two lower-case hexadecimal digits per byte, in byte order ("%02x").
template <typename Char, std::size_t kBytes>
std::basic_string<Char> LowerHexDigits(const std::array<std::uint8_t, kBytes>& bytes) {
  constexpr char kHex[] = "0123456789abcdef";
  std::basic_string<Char> text;
  text.reserve(kBytes * 2);
  for (const std::uint8_t byte : bytes) {
    text += static_cast<Char>(kHex[byte >> 4]);
    text += static_cast<Char>(kHex[byte & 0xF]);
  }
  return text;
}

}  // namespace velamen
