/*
 * Decodes a PNG byte buffer into premultiplied BGRA pixels. DecodePng walks the chunks in order,
 * checking each length and CRC. It reads IHDR into a Header and PLTE and tRNS into Extras, and
 * streams the IDAT bodies through one Inflater into a buffer sized exactly for the filtered rows.
 * After the chunks it requires that buffer to be completely filled, undoes the row filters in
 * place, and converts each pixel. Interlaced and 16-bit images are reported as unsupported, not
 * malformed, and the output image is written only on success.
 */
#include "suite/skinhost/PngDecoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace velamen::skinhost {
namespace {

// A mismatch returns kUnsupported, not kMalformed, so callers can try another format.
constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The largest chunk length PNG allows, 2^31 - 1.
constexpr std::uint32_t kMaxChunkLength = 0x7fffffffu;

enum ColorType : int { kGray = 0, kRgb = 2, kPalette = 3, kGrayAlpha = 4, kRgba = 6 };

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Palette images count as one channel, because each sample is an index. Unknown types give 0,
// though IsAllowedDepth rejects them first.
int ChannelsOf(int colorType) {
  switch (colorType) {
    case kGray:
    case kPalette:
      return 1;
    case kGrayAlpha:
      return 2;
    case kRgb:
      return 3;
    case kRgba:
      return 4;
    default:
      return 0;
  }
}

bool IsAllowedDepth(int colorType, int depth) {
  switch (colorType) {
    case kGray:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kPalette:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kRgb:
    case kGrayAlpha:
    case kRgba:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

struct Header {
  int width = 0;
  int height = 0;
  int depth = 0;
  int colorType = 0;
  int channels = 0;
  size_t rowBytes = 0;  // without the filter byte
};

// The image data's inflater; ends its stream however decoding ends.
class Inflater {
 public:
  // Inflates straight into the caller's buffer, which must outlive the Inflater and is never
  // grown. If inflateInit fails, every Feed returns false.
  explicit Inflater(std::vector<std::uint8_t>* output) {
    ok_ = inflateInit(&stream_) == Z_OK;
    stream_.next_out = output->data();
    stream_.avail_out = static_cast<uInt>(output->size());
  }
  ~Inflater() {
    if (ok_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // False on corrupt data. Data past the last row is ignored, as other
  // readers do.
  bool Feed(const unsigned char* data, std::uint32_t length) {
    if (!ok_) return false;
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = length;
    // Stops when the input is used up or the buffer is full, so compressed data past the last row
    // is left unread.
    while (stream_.avail_in > 0 && stream_.avail_out > 0) {
      const int result = inflate(&stream_, Z_NO_FLUSH);
      if (result == Z_STREAM_END) break;
      if (result != Z_OK) return false;
    }
    return true;
  }
  // True only when every byte of the rows has been written; short data fails here.
  bool Complete() const { return ok_ && stream_.avail_out == 0; }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

PngStatus ReadHeader(const unsigned char* data, std::uint32_t length, Header* header) {
  if (length != 13) return PngStatus::kMalformed;
  const std::uint32_t width = BigEndian32(data);
  const std::uint32_t height = BigEndian32(data + 4);
  const int depth = data[8];
  const int colorType = data[9];
  // The 64-bit product keeps width times height from overflowing before it is compared with the
  // limit.
  if (width == 0 || height == 0 || width > kMaxPngSide || height > kMaxPngSide ||
      std::uint64_t{width} * height > kMaxPngPixels) {
    return PngStatus::kMalformed;
  }
  // Compression and filter method must be 0, and interlace 0 or 1.
  if (!IsAllowedDepth(colorType, depth) || data[10] != 0 || data[11] != 0 || data[12] > 1) {
    return PngStatus::kMalformed;
  }
  // Well-formed but not handled: interlaced images or 16-bit samples.
  if (data[12] == 1 || depth == 16) return PngStatus::kUnsupported;
  header->width = static_cast<int>(width);
  header->height = static_cast<int>(height);
  header->depth = depth;
  header->colorType = colorType;
  header->channels = ChannelsOf(colorType);
  // Rounds up to whole bytes. For example, width 10 with a palette at depth 4 gives (40 + 7) / 8 =
  // 5, and 8-bit RGBA at width 10 gives 40.
  header->rowBytes = (size_t{width} * header->channels * depth + 7) / 8;
  return PngStatus::kOk;
}

// Picks the neighbour closest to left + up - upLeft, preferring left on ties, then up. For
// example, left 10, up 20 and upLeft 15 give an estimate of 15 and distances 5, 5 and 0, so 15 is
// chosen.
std::uint8_t Paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left);
  const int toUp = std::abs(estimate - up);
  const int toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<std::uint8_t>(left);
  return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes the row filters in place; each row keeps its leading filter byte.
bool Unfilter(std::vector<std::uint8_t>& rows, const Header& header) {
  const size_t stride = header.rowBytes + 1;
  // Bytes per whole pixel, at least 1 for sub-byte depths: 8-bit RGBA gives 4, and 1-bit gray
  // gives 0, raised to 1.
  const size_t pixelBytes = std::max<size_t>(1, size_t(header.channels) * header.depth / 8);
  const std::vector<std::uint8_t> zeroRow(header.rowBytes, 0);
  for (int y = 0; y < header.height; ++y) {
    std::uint8_t* row = rows.data() + y * stride;
    const std::uint8_t filter = row[0];
    std::uint8_t* line = row + 1;
    // The first row reads zeros above it. Later rows read the row above after it has been
    // unfiltered, so rows must run top to bottom.
    const std::uint8_t* up = y == 0 ? zeroRow.data() : line - stride;
    for (size_t i = 0; i < header.rowBytes; ++i) {
      // Left bytes are already unfiltered, because each row is processed left to right.
      const int left = i >= pixelBytes ? line[i - pixelBytes] : 0;
      const int upLeft = i >= pixelBytes ? up[i - pixelBytes] : 0;
      switch (filter) {
        case 0:
          break;
        case 1:
          line[i] = static_cast<std::uint8_t>(line[i] + left);
          break;
        case 2:
          line[i] = static_cast<std::uint8_t>(line[i] + up[i]);
          break;
        case 3:
          // The sum is taken in int, so adding two bytes cannot wrap before the halving.
          line[i] = static_cast<std::uint8_t>(line[i] + ((left + up[i]) >> 1));
          break;
        case 4:
          line[i] = static_cast<std::uint8_t>(line[i] + Paeth(left, up[i], upLeft));
          break;
        // Filter types above 4 fail the whole decode.
        default:
          return false;
      }
    }
  }
  return true;
}

struct Extras {
  // ReadPalette makes its entries opaque; entries past paletteSize stay zero.
  std::array<std::uint8_t, 256 * 4> palette{};  // R, G, B, A per entry
  int paletteSize = 0;
  bool hasKey = false;
  std::array<std::uint16_t, 3> key{};  // the colour that reads as transparent
};

PngStatus ReadPalette(const unsigned char* data, std::uint32_t length, Extras* extras) {
  // Needs 1 to 256 entries of three bytes each.
  if (length == 0 || length % 3 != 0 || length / 3 > 256) return PngStatus::kMalformed;
  extras->paletteSize = static_cast<int>(length / 3);
  for (int i = 0; i < extras->paletteSize; ++i) {
    std::memcpy(&extras->palette[i * 4], data + i * 3, 3);
    extras->palette[i * 4 + 3] = 0xff;
  }
  return PngStatus::kOk;
}

PngStatus ReadTransparency(const unsigned char* data, std::uint32_t length, const Header& header, Extras* extras) {
  switch (header.colorType) {
    case kPalette:
      // Alpha is set for the first length entries only, and the rest stay opaque. A tRNS chunk
      // before any PLTE has paletteSize 0, so any non-empty body fails.
      if (length > static_cast<std::uint32_t>(extras->paletteSize)) return PngStatus::kMalformed;
      for (std::uint32_t i = 0; i < length; ++i) extras->palette[i * 4 + 3] = data[i];
      return PngStatus::kOk;
    case kGray:
    case kRgb: {
      const std::uint32_t samples = header.colorType == kGray ? 1 : 3;
      if (length != samples * 2) return PngStatus::kMalformed;
      for (std::uint32_t i = 0; i < samples; ++i) {
        // The key is stored at the sample's bit depth and later compared with raw samples before
        // they are widened.
        extras->key[i] = static_cast<std::uint16_t>((data[i * 2] << 8) | data[i * 2 + 1]);
      }
      extras->hasKey = true;
      return PngStatus::kOk;
    }
    default:
      return PngStatus::kMalformed;  // these types carry their own alpha
  }
}

// A sample narrower than a byte, MSB first.
int PackedSample(const std::uint8_t* line, int x, int depth) {
  // For example, depth 2 and x 5 give bit 10, byte 1 and shift 8 - 2 - 2 = 4, so bits 5 and 4 of
  // that byte are taken.
  const int bit = x * depth;
  const int shift = 8 - depth - bit % 8;
  return (line[bit / 8] >> shift) & ((1 << depth) - 1);
}

// Rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
std::uint8_t Premultiply(int channel, int alpha) { return static_cast<std::uint8_t>((channel * alpha + 127) / 255); }

bool ToPremultipliedBgra(const std::vector<std::uint8_t>& rows, const Header& header, const Extras& extras,
                         PngImage* image) {
  const size_t stride = header.rowBytes + 1;
  // Widens gray to the full byte range: depth 1 gives a factor of 255, depth 2 gives 85, depth 4
  // gives 17 and depth 8 gives 1.
  const int grayScale = 255 / ((1 << header.depth) - 1);
  image->pixels.resize(size_t(header.width) * header.height * 4);
  std::uint8_t* out = image->pixels.data();
  for (int y = 0; y < header.height; ++y) {
    const std::uint8_t* line = rows.data() + y * stride + 1;
    for (int x = 0; x < header.width; ++x, out += 4) {
      int r = 0, g = 0, b = 0, a = 255;
      switch (header.colorType) {
        case kGray: {
          const int sample = header.depth == 8 ? line[x] : PackedSample(line, x, header.depth);
          if (extras.hasKey && sample == extras.key[0]) a = 0;
          r = g = b = sample * grayScale;
          break;
        }
        case kPalette: {
          const int index = header.depth == 8 ? line[x] : PackedSample(line, x, header.depth);
          // An index past the palette makes the decode fail as malformed.
          if (index >= extras.paletteSize) return false;
          const std::uint8_t* entry = &extras.palette[index * 4];
          r = entry[0], g = entry[1], b = entry[2], a = entry[3];
          break;
        }
        case kGrayAlpha:
          r = g = b = line[x * 2];
          a = line[x * 2 + 1];
          break;
        case kRgb:
          r = line[x * 3], g = line[x * 3 + 1], b = line[x * 3 + 2];
          if (extras.hasKey && r == extras.key[0] && g == extras.key[1] && b == extras.key[2]) a = 0;
          break;
        default:  // kRgba
          r = line[x * 4], g = line[x * 4 + 1], b = line[x * 4 + 2], a = line[x * 4 + 3];
          break;
      }
      // Bytes are written as B, G, R, A, with colour premultiplied by alpha.
      out[0] = Premultiply(b, a);
      out[1] = Premultiply(g, a);
      out[2] = Premultiply(r, a);
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  return true;
}

// The comparison is byte-exact, so letter case matters.
bool IsChunk(const unsigned char* type, const char (&name)[5]) { return std::memcmp(type, name, 4) == 0; }

}  // namespace

PngStatus DecodePng(std::string_view bytes, PngImage* image) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  if (size < kSignature.size() || std::memcmp(data, kSignature.data(), kSignature.size()) != 0) {
    return PngStatus::kUnsupported;  // another format
  }
  Header header;
  Extras extras;
  std::vector<std::uint8_t> rows;
  std::optional<Inflater> inflater;
  bool sawData = false;
  bool dataDone = false;  // another chunk came after the image data
  // Each chunk needs 12 bytes of framing: length, type and CRC. A trailing fragment shorter than
  // that is ignored.
  for (size_t pos = kSignature.size(); pos + 12 <= size;) {
    const std::uint32_t length = BigEndian32(data + pos);
    // pos + 12 <= size holds here, so the subtraction cannot underflow.
    if (length > kMaxChunkLength || length > size - pos - 12) return PngStatus::kMalformed;
    const unsigned char* type = data + pos + 4;
    const unsigned char* body = type + 4;
    // The CRC covers the type and the body, not the length field.
    const uLong crc = crc32(0, type, 4 + length);
    if (crc != BigEndian32(body + length)) return PngStatus::kMalformed;
    pos += 12 + size_t{length};

    // The inflater exists only after a valid IHDR, so this rejects any chunk before IHDR and any
    // second IHDR.
    if (inflater.has_value() == IsChunk(type, "IHDR")) return PngStatus::kMalformed;  // first, and only once
    if (IsChunk(type, "IDAT")) {
      // IDAT chunks must be consecutive; one that comes after another chunk has followed the data
      // is malformed.
      if (dataDone || !inflater->Feed(body, length)) return PngStatus::kMalformed;
      sawData = true;
      continue;
    }
    dataDone = sawData;
    PngStatus status = PngStatus::kOk;
    if (IsChunk(type, "IHDR")) {
      status = ReadHeader(body, length, &header);
      if (status == PngStatus::kOk) {
        // One extra byte per row holds its filter type.
        rows.assign(header.height * (header.rowBytes + 1), 0);
        inflater.emplace(&rows);
      }
    } else if (IsChunk(type, "PLTE")) {
      status = sawData || extras.paletteSize != 0 ? PngStatus::kMalformed : ReadPalette(body, length, &extras);
    } else if (IsChunk(type, "tRNS")) {
      status = sawData ? PngStatus::kMalformed : ReadTransparency(body, length, header, &extras);
    } else if (IsChunk(type, "IEND")) {
      // Anything after IEND is ignored. The loop also ends without IEND when the bytes run out.
      break;
    } else if ((type[0] & 0x20) == 0) {
      status = PngStatus::kMalformed;  // an unknown chunk that a reader must understand
    }
    if (status != PngStatus::kOk) return status;
  }
  // Covers a missing IHDR, as well as image data too short to fill every row.
  if (!inflater || !inflater->Complete()) return PngStatus::kMalformed;
  if (header.colorType == kPalette && extras.paletteSize == 0) return PngStatus::kMalformed;
  if (!Unfilter(rows, header)) return PngStatus::kMalformed;
  // Decoding goes into a local image that is moved out only on success, so the caller's image is
  // left unchanged on failure.
  PngImage decoded;
  decoded.width = header.width;
  decoded.height = header.height;
  if (!ToPremultipliedBgra(rows, header, extras, &decoded)) return PngStatus::kMalformed;
  *image = std::move(decoded);
  return PngStatus::kOk;
}

}  // namespace velamen::skinhost
