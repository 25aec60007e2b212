#include "common/Sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Sha256Compress.h"

namespace velamen {
namespace {

std::string Sha256Of(std::string_view bytes) { return Sha256Text(ComputeSha256(bytes)); }

TEST(Sha256, Fips180Examples) {
  const struct {
    const char* message;
    const char* digest;
  } kCases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrs"
       "tu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.digest, Sha256Of(c.message)) << c.message;
}

// Lengths on both sides of the points where the padding needs one block or
// two, and one long enough that the bit length needs more than 16 bits.
TEST(Sha256, PaddingAtBlockBoundaries) {
  const struct {
    size_t length;
    const char* digest;
  } kCases[] = {
      {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {57, "f13b2d724659eb3bf47f2dd6af1accc87b81f09f59f2b75e5c0bed6589dfe8c6"},
      {63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {65, "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
      {119, "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
      {120, "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
      {1000000, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.digest, Sha256Of(std::string(c.length, 'a'))) << c.length;
}

TEST(Sha256, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
  std::string message;
  for (int i = 0; i < 300; ++i) message += static_cast<char>(i * 7 + 3);
  const Sha256Digest whole = ComputeSha256(message);

  Sha256Hasher hasher;
  for (const size_t piece : {1u, 3u, 63u, 64u, 65u, 127u, 200u}) {
    for (size_t pos = 0; pos < message.size(); pos += piece) {
      hasher.Update(message.data() + pos, std::min(piece, message.size() - pos));
    }
    // Finish starts the hasher over, so each round is a fresh digest.
    EXPECT_EQ(whole, hasher.Finish()) << "pieces of " << piece;
  }
}

// The digests above come from the fastest compressor this processor runs;
// the one on the SHA extensions must agree with the portable one block for
// block, over runs of one block and of many, and from a state other than
// the initial one.
TEST(Sha256, CompressorOnTheShaExtensionsAgreesWithThePortableOne) {
  const Sha256Compressor extensions = Sha256ShaExtensionsCompressor();
  if (extensions == nullptr) GTEST_SKIP() << "this processor has no SHA extensions";
  std::vector<unsigned char> blocks(64 * 37);
  std::uint32_t seed = 1;
  for (unsigned char& byte : blocks) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<unsigned char>(seed >> 24);
  }
  for (const std::size_t count : {1u, 2u, 37u}) {
    Sha256State portable = Sha256Algorithm::kInitialState;
    Sha256State fast = portable;
    for (int pass = 0; pass < 2; ++pass) {
      Sha256CompressPortable(portable, blocks.data(), count);
      extensions(fast, blocks.data(), count);
      EXPECT_EQ(portable, fast) << count << " blocks, pass " << pass;
    }
  }
}

}  // namespace
}  // namespace velamen
