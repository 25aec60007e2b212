/*
 * Builds PNG files byte by byte for the reader tests. RandomPngPicture fills packed, unfiltered
 * rows from a seeded generator. EncodePng filters those rows one at a time and compresses them
 * with Deflate. PngChunk and PngFile then wrap the stream as IHDR, optional PLTE and tRNS, two
 * IDAT chunks and IEND. Both the generator and the encoder rely on PngRowBytes for the row stride.
 */
#include "tests/skinhost/PngTestFiles.h"

#include <zlib.h>

#include <cstdlib>
#include <random>

namespace velamen::skinhost::test {
namespace {

// Most significant byte first, as PNG stores integers: 300 gives the bytes 0, 0, 1, 0x2C.
std::string BigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// Samples per pixel for PNG colour types 2, 4 and 6; grey (0) and palette (3) have one.
int Channels(int colorType) {
  switch (colorType) {
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 1;
  }
}

// PNG filter prediction from decoded neighbours: Sub, Up and floored Average, plus Paeth, which
// picks the neighbour nearest left + up - upLeft and prefers left, then up, on ties.
int Predict(int filter, int left, int up, int upLeft) {
  switch (filter) {
    case 1:
      return left;
    case 2:
      return up;
    case 3:
      return (left + up) >> 1;
    case 4: {
      const int estimate = left + up - upLeft;
      const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up),
                toUpLeft = std::abs(estimate - upLeft);
      if (toLeft <= toUp && toLeft <= toUpLeft) return left;
      return toUp <= toUpLeft ? up : upLeft;
    }
    default:
      return 0;
  }
}

}  // namespace

std::string PngChunk(std::string_view type, std::string_view body) {
  std::string typed = std::string(type) + std::string(body);
  // The CRC covers the type and the body; the length counts the body only.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
  return BigEndian(static_cast<std::uint32_t>(body.size())) + typed + BigEndian(static_cast<std::uint32_t>(crc));
}

std::string PngHeaderBody(std::uint32_t width, std::uint32_t height, int depth, int colorType, int interlace) {
  return BigEndian(width) + BigEndian(height) +
         std::string{static_cast<char>(depth), static_cast<char>(colorType), 0, 0, static_cast<char>(interlace)};
}

std::string Deflate(std::string_view data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string packed(size, '\0');
  // compress2 writes a zlib stream at level 9 and sets `size` to the bytes it used.
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), 9);
  packed.resize(size);
  return packed;
}

std::string PngFile(const std::vector<std::string>& chunks) {
  std::string file = "\x89PNG\r\n\x1a\n";
  for (const std::string& chunk : chunks) file += chunk;
  return file;
}

size_t PngRowBytes(const PngPicture& picture) {
  // Bits per row, rounded up to whole bytes: width 5 at palette depth 2 is 10 bits, so 2 bytes;
  // width 3 in RGBA at depth 8 is 12 bytes.
  return (size_t(picture.width) * Channels(picture.colorType) * picture.depth + 7) / 8;
}

PngPicture RandomPngPicture(int width, int height, int depth, int colorType, unsigned seed, int paletteSize) {
  PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.depth = depth;
  picture.colorType = colorType;
  std::mt19937 random(seed);
  // Zeroed rows let the palette branch OR indexes into place.
  picture.rows.resize(PngRowBytes(picture) * height);
  if (colorType == 3) {
    // Whole indexes below the palette's size, packed MSB first.
    const int perByte = 8 / depth;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int index = static_cast<int>(random() % paletteSize);
        // At depth 2, x = 5 goes into byte 1 with shift 8 - 2 * 2 = 4.
        const int shift = 8 - depth * (x % perByte + 1);
        picture.rows[y * PngRowBytes(picture) + x / perByte] |= static_cast<std::uint8_t>(index << shift);
      }
    }
    for (int i = 0; i < paletteSize * 3; ++i) picture.palette.push_back(static_cast<char>(random()));
  } else {
    for (std::uint8_t& byte : picture.rows) byte = static_cast<std::uint8_t>(random());
  }
  return picture;
}

std::string EncodePng(const PngPicture& picture) {
  const size_t rowBytes = PngRowBytes(picture);
  // Whole bytes per pixel, at least 1, so depths below 8 filter against the previous byte; RGBA at
  // depth 16 gives 8.
  const size_t pixelBytes = std::max<size_t>(1, size_t(Channels(picture.colorType)) * picture.depth / 8);
  std::string filtered;
  for (int y = 0; y < picture.height; ++y) {
    const int filter = y % 5;
    filtered.push_back(static_cast<char>(filter));
    const std::uint8_t* row = picture.rows.data() + y * rowBytes;
    for (size_t i = 0; i < rowBytes; ++i) {
      const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
      // Neighbours come from the raw rows, as the decoder will see them; row 0 has none above it.
      const int up = y > 0 ? row[i - rowBytes] : 0;
      const int upLeft = y > 0 && i >= pixelBytes ? row[i - rowBytes - pixelBytes] : 0;
      filtered.push_back(static_cast<char>(row[i] - Predict(filter, left, up, upLeft)));
    }
  }
  const std::string packed = Deflate(filtered);

  std::vector<std::string> chunks = {
      PngChunk("IHDR", PngHeaderBody(picture.width, picture.height, picture.depth, picture.colorType))};
  if (!picture.palette.empty()) chunks.push_back(PngChunk("PLTE", picture.palette));
  if (!picture.transparency.empty()) chunks.push_back(PngChunk("tRNS", picture.transparency));
  // Two data chunks: the reader must join them.
  const size_t half = packed.size() / 2;
  chunks.push_back(PngChunk("IDAT", std::string_view(packed).substr(0, half)));
  chunks.push_back(PngChunk("IDAT", std::string_view(packed).substr(half)));
  chunks.push_back(PngChunk("IEND", ""));
  return PngFile(chunks);
}

}  // namespace velamen::skinhost::test
