// The skin's PNG reader against the system codecs, on the skin's own images
// and on every colour type, depth and row filter; and on broken files.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <random>

#include "suite/skinhost/ImageDecoder.h"
#include "suite/skinhost/PngDecoder.h"
#include "suite/skinhost/ResourceStore.h"
#include "tests/skinhost/PngTestFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SuiteImage.h"

namespace velamen::skinhost {
namespace {

using test::Deflate;
using test::EncodePng;
using test::PngChunk;
using test::PngFile;
using test::PngHeaderBody;
using test::RandomPngPicture;

// The premultiplied B, G, R, A bytes of a 32-bpp top-down DIB section.
std::vector<std::uint8_t> PixelsOf(HBITMAP bitmap) {
  // GetObjectW fills the whole DIBSECTION only for a DIB section. For any other bitmap, or one
  // without bits, the function returns an empty vector.
  DIBSECTION section{};
  if (::GetObjectW(bitmap, sizeof section, &section) != sizeof section || section.dsBm.bmBits == nullptr) return {};
  const auto* bits = static_cast<const std::uint8_t*>(section.dsBm.bmBits);
  // bmWidthBytes * bmHeight covers every row. At 32 bpp a row is exactly width * 4 bytes, so the
  // length matches the reader's pixel count.
  return {bits, bits + size_t(section.dsBm.bmWidthBytes) * section.dsBm.bmHeight};
}

// Our reading and the system codecs' reading of one file agree to within
// one step of rounding per channel.
void ExpectSameAsSystemCodecs(const std::wstring& path) {
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, &bytes));
  PngImage ours;
  ASSERT_EQ(DecodePng(bytes, &ours), PngStatus::kOk);
  ScopedBitmap theirs;
  int width = 0, height = 0;
  ASSERT_TRUE(DecodeWithSystemCodecs(path, &theirs, &width, &height));
  ASSERT_EQ(ours.width, width);
  ASSERT_EQ(ours.height, height);
  const std::vector<std::uint8_t> expected = PixelsOf(theirs.get());
  ASSERT_EQ(ours.pixels.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // ASSERT stops this helper at the first differing byte instead of reporting every one. The
    // message locates that byte by pixel and channel.
    ASSERT_LE(std::abs(int(ours.pixels[i]) - int(expected[i])), 1)
        << "byte " << i << " (pixel " << i / 4 << ", channel " << i % 4 << ")";
  }
}

TEST(PngDecoderTest, EverySkinImageReadsAsTheSystemCodecsReadIt) {
  const std::filesystem::path images =
      std::filesystem::path(velamen::test::SuiteImageFolder()) / L"Config\\newui\\themes\\default\\images";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(images)) {
    // Other file types in the folder are not compared.
    if (entry.path().extension() != L".png") continue;
    SCOPED_TRACE(entry.path().string());
    ExpectSameAsSystemCodecs(entry.path().wstring());
    ++count;
  }
  // Makes sure a wrong or nearly empty folder cannot pass with almost nothing checked.
  EXPECT_GT(count, 50);
}

TEST(PngDecoderTest, EachColourTypeDepthAndRowFilterReadsAsTheSystemCodecsReadIt) {
  const struct {
    int colorType;
    int depth;
    int paletteSize;
  } formats[] = {{0, 1, 0}, {0, 2, 0}, {0, 4, 0}, {0, 8, 0}, {2, 8, 0},  {3, 1, 2},
                 {3, 2, 4}, {3, 4, 9}, {3, 8, 200}, {4, 8, 0}, {6, 8, 0}};
  velamen::test::ScratchFolder folder;
  for (const auto& format : formats) {
    SCOPED_TRACE(testing::Message() << "colour type " << format.colorType << ", depth " << format.depth);
    // An odd width leaves a part-filled last byte for the narrow depths.
    const std::string file = EncodePng(RandomPngPicture(37, 11, format.depth, format.colorType, 7, format.paletteSize));
    // The same file name is rewritten on each pass, so each format replaces the last one.
    const std::wstring path = folder.Child(L"picture.png");
    folder.WriteFile(L"picture.png", file);
    ExpectSameAsSystemCodecs(path);
  }
}

TEST(PngDecoderTest, TransparencyChunksGiveTheirAlpha) {
  // Palette: entry 0 half transparent, entry 1 beyond the tRNS list (opaque).
  test::PngPicture palette = RandomPngPicture(2, 1, 8, 3, 1, 2);
  // A 2 x 1 palette image whose two pixels use entries 0 and 1.
  palette.rows = {0, 1};
  palette.palette = std::string("\xC8\x64\x00\x10\x20\x30", 6);
  // The tRNS list holds one alpha, so only entry 0 gets it.
  palette.transparency = std::string("\x80", 1);
  // Grey and RGB: the key colour is transparent, any other opaque.
  test::PngPicture gray = RandomPngPicture(2, 1, 8, 0, 1);
  gray.rows = {0x40, 0x41};
  // The grey key is one two-byte sample, 0x0040, which matches the first pixel and not the second.
  gray.transparency = std::string("\x00\x40", 2);
  test::PngPicture rgb = RandomPngPicture(2, 1, 8, 2, 1);
  rgb.rows = {1, 2, 3, 1, 2, 4};
  // The RGB key is 1, 2, 3 as two-byte samples, so it matches only the first pixel.
  rgb.transparency = std::string("\x00\x01\x00\x02\x00\x03", 6);
  const struct {
    const char* name;
    const test::PngPicture& picture;
    std::vector<std::uint8_t> pixels;
  } cases[] = {
      {"palette", palette, {0, 50, 100, 128, 0x30, 0x20, 0x10, 255}},
      {"grey key", gray, {0, 0, 0, 0, 0x41, 0x41, 0x41, 255}},
      {"RGB key", rgb, {0, 0, 0, 0, 4, 2, 1, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PngImage image;
    ASSERT_EQ(DecodePng(EncodePng(c.picture), &image), PngStatus::kOk);
    EXPECT_EQ(image.pixels, c.pixels);
  }
}

TEST(PngDecoderTest, BrokenFilesAreRefusedAndOtherFormatsLeftToTheSystemCodecs) {
  // A valid header for a 2 x 2, depth 8, RGBA image, reused to build the hand-made files below.
  const std::string header = PngChunk("IHDR", PngHeaderBody(2, 2, 8, 6));
  const std::string good = EncodePng(RandomPngPicture(2, 2, 8, 6, 3));
  std::string badCrc = good;
  badCrc[good.size() - 20] ^= 1;  // inside a data chunk
  test::PngPicture noPalette = RandomPngPicture(1, 1, 8, 3, 3, 2);
  noPalette.palette.clear();
  test::PngPicture outOfPalette = RandomPngPicture(1, 1, 8, 3, 3, 2);
  // Index 5 points past a two-entry palette.
  outOfPalette.rows = {5};
  // Two unfiltered rows of a 2x2 RGBA image.
  const std::string rows = Deflate(std::string(18, '\0'));

  // rows holds 2 rows of 1 filter byte plus 2 x 4 pixel bytes, 18 in all. The too-little-data case
  // inflates to 9 bytes, only one row.
  const struct {
    const char* name;
    std::string file;
    PngStatus status;
  } cases[] = {
      {"another format", "BM6", PngStatus::kUnsupported},
      {"empty", "", PngStatus::kUnsupported},
      {"interlaced", PngFile({PngChunk("IHDR", PngHeaderBody(2, 2, 8, 6, 1))}), PngStatus::kUnsupported},
      {"16 bits", PngFile({PngChunk("IHDR", PngHeaderBody(2, 2, 16, 6))}), PngStatus::kUnsupported},
      {"signature only", PngFile({}), PngStatus::kMalformed},
      {"cut in the data", good.substr(0, good.size() - 30), PngStatus::kMalformed},
      {"wrong CRC", badCrc, PngStatus::kMalformed},
      {"zero width", PngFile({PngChunk("IHDR", PngHeaderBody(0, 2, 8, 6))}), PngStatus::kMalformed},
      {"too wide", PngFile({PngChunk("IHDR", PngHeaderBody(9000, 1, 8, 6))}), PngStatus::kMalformed},
      {"too many pixels", PngFile({PngChunk("IHDR", PngHeaderBody(5000, 5000, 8, 6))}), PngStatus::kMalformed},
      {"depth not allowed", PngFile({PngChunk("IHDR", PngHeaderBody(2, 2, 4, 2))}), PngStatus::kMalformed},
      {"header not first", PngFile({PngChunk("IEND", ""), header}), PngStatus::kMalformed},
      {"two headers", PngFile({header, header}), PngStatus::kMalformed},
      {"unknown critical chunk", PngFile({header, PngChunk("QBIG", "x")}), PngStatus::kMalformed},
      {"data split by another chunk",
       PngFile({header, PngChunk("IDAT", rows.substr(0, 5)), PngChunk("tEXt", "a"), PngChunk("IDAT", rows.substr(5))}),
       PngStatus::kMalformed},
      {"too little data", PngFile({header, PngChunk("IDAT", Deflate(std::string(9, '\0'))), PngChunk("IEND", "")}),
       PngStatus::kMalformed},
      {"no data", PngFile({header, PngChunk("IEND", "")}), PngStatus::kMalformed},
      {"filter type 5",
       PngFile({PngChunk("IHDR", PngHeaderBody(2, 1, 8, 0)), PngChunk("IDAT", Deflate("\x05\x10\x20")),
                PngChunk("IEND", "")}),
       PngStatus::kMalformed},
      {"palette missing", EncodePng(noPalette), PngStatus::kMalformed},
      {"index beyond the palette", EncodePng(outOfPalette), PngStatus::kMalformed},
      {"length beyond the file", good.substr(0, 8) + std::string("\x7f\xff\xff\xf0IHDR", 8), PngStatus::kMalformed},
  };
  // Input that is not PNG, including an empty string, is kUnsupported, and so is a valid PNG that
  // uses interlacing or 16 bits. A file that starts as PNG but breaks a rule is kMalformed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PngImage image;
    // -1 is a width no decode produces, so any write to the image would show.
    image.width = -1;
    EXPECT_EQ(DecodePng(c.file, &image), c.status);
    EXPECT_EQ(image.width, -1) << "a refused file leaves the image as it was";
  }
  PngImage image;
  // The same rows that fail when split by a tEXt chunk decode when the data chunk is whole, so the
  // split case fails only because of the split.
  EXPECT_EQ(DecodePng(PngFile({header, PngChunk("IDAT", rows), PngChunk("IEND", "")}), &image), PngStatus::kOk)
      << "the same chunks whole are read";
}

// Changed bytes inside one chunk, its CRC made right again so that the
// change reaches the reader's parsing and inflating: any answer but a crash.
TEST(PngDecoderTest, ChangedBytesWithValidChecksumsNeverCrashTheReader) {
  const std::string original = EncodePng(RandomPngPicture(23, 9, 8, 6, 11));
  // A fixed seed makes every run change the same bytes.
  std::mt19937 random(5);
  int read = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string file = original;
    // Chunks start after the signature; find the one holding a random byte.
    size_t target = 8 + random() % (file.size() - 8);
    size_t chunk = 8;
    for (;;) {
      // The chunk length is big-endian, and each chunk takes 4 length + 4 type + body + 4 CRC = 12
      // + length bytes.
      const std::uint32_t length = (std::uint8_t(file[chunk]) << 24) | (std::uint8_t(file[chunk + 1]) << 16) |
                                   (std::uint8_t(file[chunk + 2]) << 8) | std::uint8_t(file[chunk + 3]);
      // The walk follows the unaltered lengths, and target is below the file size, so the walk
      // stops at the chunk that holds target.
      if (target < chunk + 12 + length) {
        const std::string type = file.substr(chunk + 4, 4);
        std::string body = file.substr(chunk + 8, length);
        // A chunk with no body, such as IEND, is left alone, and that round decodes the unchanged
        // file.
        if (body.empty()) break;
        for (int k = 0; k < 1 + int(random() % 3); ++k) body[random() % body.size()] = static_cast<char>(random());
        // PngChunk rebuilds the chunk with a matching CRC, so the change gets past the checksum
        // check.
        file.replace(chunk, 12 + length, PngChunk(type, body));
        break;
      }
      chunk += 12 + length;
    }
    PngImage image;
    if (DecodePng(file, &image) == PngStatus::kOk) {
      ++read;
      // Any file the reader accepts must still give exactly 4 bytes per pixel.
      EXPECT_EQ(image.pixels.size(), size_t(image.width) * image.height * 4);
    }
  }
  // If every round were read, the changes could not be shown to reach the checks at all.
  EXPECT_LT(read, 3000) << "some changes must have been refused";
}

TEST(ResourceStoreTest, ImagesAreFoundWhenMergedAndReadOnFirstUse) {
  velamen::test::ScratchFolder folder;
  folder.WriteFile(L"images\\good.png", EncodePng(RandomPngPicture(5, 3, 8, 6, 2)));
  folder.WriteFile(L"images\\broken.png", "not an image at all");
  folder.WriteFile(L"images\\later.png", EncodePng(RandomPngPicture(7, 7, 8, 6, 2)));
  // The image paths are relative to the document's own folder.
  folder.WriteFile(L"skin.xml",
                   "<resources><image key=\"IDI_GOOD\" file=\"images/good.png\" grid=\"1,1,1,1\"/>"
                   "<image key=\"IDI_BROKEN\" file=\"images/broken.png\"/></resources>");
  folder.WriteFile(L"override.xml", "<resources><image key=\"IDI_GOOD\" file=\"images/later.png\"/></resources>");
  folder.WriteFile(L"missing.xml", "<resources><image key=\"IDI_GONE\" file=\"images/gone.png\"/></resources>");

  ResourceStore store;
  std::wstring error;
  ASSERT_TRUE(store.MergeFile(folder.Child(L"skin.xml"), &error)) << std::string(error.begin(), error.end());
  const SkinImage* good = store.Image(L"IDI_GOOD");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->width, 5);
  EXPECT_EQ(good->height, 3);
  EXPECT_EQ(good->grid.left, 1);
  // KeyOf maps a loaded bitmap back to the key it was stored under.
  EXPECT_EQ(store.KeyOf(good->bitmap), L"IDI_GOOD");
  EXPECT_EQ(store.Image(L"IDI_BROKEN"), nullptr) << "a file that does not decode reads as no image";
  EXPECT_EQ(store.Image(L"IDI_BROKEN"), nullptr) << "and stays so";

  ASSERT_TRUE(store.MergeFile(folder.Child(L"override.xml"), &error));
  const SkinImage* later = store.Image(L"IDI_GOOD");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->width, 7) << "a later document's image replaces the earlier one";

  // A referenced file that does not exist fails the merge itself, unlike a file that exists but
  // does not decode, and the error names the missing file.
  EXPECT_FALSE(store.MergeFile(folder.Child(L"missing.xml"), &error));
  EXPECT_NE(error.find(L"gone.png"), std::wstring::npos);
}

}  // namespace
}  // namespace velamen::skinhost
