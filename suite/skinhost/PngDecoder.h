#pragma once
// A PNG reader for the skin's own images, with no Windows calls: the image
// codecs take tens of milliseconds to start and a few per image, which a
// window's first paint cannot afford. It reads every non-interlaced PNG of
// 1 to 8 bits per sample; interlaced and 16-bit files, and other formats,
// are left to the system codecs (kUnsupported).

#include <cstdint>
#include <string_view>
#include <vector>

namespace velamen::skinhost {

enum class PngStatus { kOk, kUnsupported, kMalformed };

struct PngImage {
  int width = 0;
  int height = 0;
  // Top-down rows of premultiplied B, G, R, A bytes: what a 32-bpp DIB
  // section holds for AlphaBlend.
  std::vector<std::uint8_t> pixels;
};

// The largest image read; larger ones are refused as malformed.
inline constexpr int kMaxPngSide = 8192;
inline constexpr std::uint64_t kMaxPngPixels = 4096 * 4096;

PngStatus DecodePng(std::string_view bytes, PngImage* image);

}  // namespace velamen::skinhost
