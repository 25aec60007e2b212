#include "common/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace velamen {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kGroupsPerLine = 19;
constexpr std::size_t kLineLength = kGroupsPerLine * 4 + 2;  // with "\r\n"

// Two output characters per 12 input bits: halves the lookups of the hot loop.
constexpr auto kCharPairs = [] {
  std::array<std::array<char, 2>, 4096> pairs{};
  for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
  return pairs;
}();

constexpr std::uint8_t kSkip = 0xFF;
constexpr auto kValues = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(kSkip);
  for (std::uint8_t i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = i;
  return values;
}();

// One table per position in a group, each value already shifted into place,
// so a clean group of four decodes with four lookups and three ORs; any
// character outside the alphabet sets kBad and sends the group to the slow path.
constexpr std::uint32_t kBad = 0x80000000u;
constexpr auto kShifted = [] {
  std::array<std::array<std::uint32_t, 256>, 4> tables{};
  for (std::size_t position = 0; position < 4; ++position) {
    for (std::size_t c = 0; c < 256; ++c) {
      tables[position][c] = kValues[c] == kSkip ? kBad : std::uint32_t{kValues[c]} << (18 - 6 * position);
    }
  }
  return tables;
}();

void EncodeGroup(const unsigned char* in, char* out) noexcept {
  const std::uint32_t bits = std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
  std::memcpy(out, kCharPairs[bits >> 12].data(), 2);
  std::memcpy(out + 2, kCharPairs[bits & 0xFFF].data(), 2);
}

// Collects decoded bytes: writes while they fit, counts all of them.
class DecodeSink {
 public:
  DecodeSink(unsigned char* out, std::size_t capacity) noexcept : out_(out), capacity_(capacity) {}

  // Decodes clean groups of four while they fit. Works on locals: stores
  // through the output pointer could alias the members and force reloads.
  const unsigned char* PutCleanGroups(const unsigned char* in, const unsigned char* end) noexcept {
    if (total_ > capacity_) return in;
    unsigned char* out = out_ + total_;
    unsigned char* const last = out_ + capacity_ - std::min<std::size_t>(capacity_, 2);
    while (end - in >= 4 && out < last) {
      const std::uint32_t group = kShifted[0][in[0]] | kShifted[1][in[1]] | kShifted[2][in[2]] | kShifted[3][in[3]];
      if ((group & kBad) != 0) break;
      out[0] = static_cast<unsigned char>(group >> 16);
      out[1] = static_cast<unsigned char>(group >> 8);
      out[2] = static_cast<unsigned char>(group);
      out += 3;
      in += 4;
    }
    total_ = static_cast<std::size_t>(out - out_);
    return in;
  }
  void Put(std::uint32_t byte) noexcept {
    if (total_ < capacity_) out_[total_] = static_cast<unsigned char>(byte);
    ++total_;
  }
  std::size_t total() const noexcept { return total_; }
  bool fits() const noexcept { return total_ <= capacity_; }

 private:
  unsigned char* out_;
  std::size_t capacity_;
  std::size_t total_ = 0;
};

}  // namespace

std::size_t Base64EncodedLength(std::size_t size) noexcept {
  const std::size_t groups = size / 3;
  const std::size_t lines = groups / kGroupsPerLine;
  // Saturates where the text could not be held anyway.
  if (lines > (std::numeric_limits<std::size_t>::max() - 80) / kLineLength) return std::numeric_limits<std::size_t>::max();
  return lines * kLineLength + (groups % kGroupsPerLine) * 4 + (size % 3 != 0 ? 4 : 0);
}

bool Base64Encode(const void* data, std::size_t size, char* out, std::size_t capacity, std::size_t* length) noexcept {
  const std::size_t needed = Base64EncodedLength(size);
  if (length != nullptr) *length = needed;
  if (needed > capacity || (needed > 0 && (out == nullptr || data == nullptr))) return false;

  const auto* in = static_cast<const unsigned char*>(data);
  std::size_t groups = size / 3;
  while (groups >= kGroupsPerLine) {
    for (std::size_t i = 0; i < kGroupsPerLine; ++i, in += 3, out += 4) EncodeGroup(in, out);
    *out++ = '\r';
    *out++ = '\n';
    groups -= kGroupsPerLine;
  }
  for (; groups > 0; --groups, in += 3, out += 4) EncodeGroup(in, out);

  if (size % 3 != 0) {
    const std::uint32_t second = size % 3 == 2 ? in[1] : 0;
    const std::uint32_t bits = std::uint32_t{in[0]} << 16 | second << 8;
    out[0] = kAlphabet[bits >> 18];
    out[1] = kAlphabet[(bits >> 12) & 63];
    out[2] = size % 3 == 2 ? kAlphabet[(bits >> 6) & 63] : '=';
    out[3] = '=';
  }
  return true;
}

std::string Base64Encode(std::string_view bytes) {
  std::string text(Base64EncodedLength(bytes.size()), '\0');
  std::size_t length = 0;
  if (!Base64Encode(bytes.data(), bytes.size(), text.data(), text.size(), &length)) return {};
  return text;
}

bool Base64Decode(std::string_view text, void* out, std::size_t capacity, std::size_t* length) noexcept {
  DecodeSink sink(static_cast<unsigned char*>(out), out == nullptr ? 0 : capacity);
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = in + text.size();
  std::uint32_t bits = 0;
  int pending = 0;  // significant characters of the group being read
  while (in < end) {
    if (pending == 0) {
      in = sink.PutCleanGroups(in, end);
      if (in == end) break;
    }
    const unsigned char c = *in++;
    if (c == 0) break;
    if (kValues[c] == kSkip) continue;
    bits = bits << 6 | kValues[c];
    if (++pending == 4) {
      sink.Put(bits >> 16);
      sink.Put(bits >> 8);
      sink.Put(bits);
      bits = 0;
      pending = 0;
    }
  }
  if (pending == 2) {
    sink.Put(bits >> 4);
  } else if (pending == 3) {
    sink.Put(bits >> 10);
    sink.Put(bits >> 2);
  }
  if (length != nullptr) *length = sink.total();
  return sink.fits();
}

std::string Base64Decode(std::string_view text) {
  std::string bytes(text.size() / 4 * 3 + 2, '\0');
  std::size_t length = 0;
  if (!Base64Decode(text, bytes.data(), bytes.size(), &length)) return {};
  bytes.resize(length);
  return bytes;
}

}  // namespace velamen
