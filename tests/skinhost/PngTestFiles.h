#pragma once
// PNG files made byte by byte for the reader's tests: any colour type and
// depth, any row filter, and chunks in any order or state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velamen::skinhost::test {

// A chunk with its length and CRC.
std::string PngChunk(std::string_view type, std::string_view body);

std::string PngHeaderBody(std::uint32_t width, std::uint32_t height, int depth, int colorType, int interlace = 0);

// zlib's compressed form of `data`, as image data carries it.
std::string Deflate(std::string_view data);

// The signature, then the chunks as given.
std::string PngFile(const std::vector<std::string>& chunks);

struct PngPicture {
  int width = 0;
  int height = 0;
  int depth = 8;
  int colorType = 6;
  // Unfiltered rows, packed as the format says, without filter bytes.
  std::vector<std::uint8_t> rows;
  std::string palette;       // PLTE body, when any
  std::string transparency;  // tRNS body, when any
};

size_t PngRowBytes(const PngPicture& picture);

// Random samples for every row (palette indexes stay below `paletteSize`).
PngPicture RandomPngPicture(int width, int height, int depth, int colorType, unsigned seed, int paletteSize = 0);

// The whole file; row y is filtered with filter y % 5.
std::string EncodePng(const PngPicture& picture);

}  // namespace velamen::skinhost::test
