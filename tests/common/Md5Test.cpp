/*
 * Checks the MD5 code against the RFC 1321 test messages, at lengths around the padding
 * boundaries, when fed in pieces, and in the hex text that DigestText makes. ComputeMd5 hashes a
 * whole buffer at once. Md5Hasher takes Update calls of any size, and Finish gives the digest and
 * starts the hasher over.
 */
#include "common/Md5.h"

#include <gtest/gtest.h>

#include <string>

namespace velamen {
namespace {

// Compares digests as text, so a failure prints readable hex.
std::wstring Md5Text(std::string_view bytes) { return DigestText(ComputeMd5(bytes)); }

TEST(Md5, Rfc1321TestSuite) {
  const struct {
    const char* message;
    const wchar_t* digest;
  } kCases[] = {
      {"", L"d41d8cd98f00b204e9800998ecf8427e"},
      {"a", L"0cc175b9c0f1b6a831c399e269772661"},
      {"abc", L"900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", L"f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", L"c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", L"d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       L"57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.digest, Md5Text(c.message)) << c.message;
}

// Lengths on both sides of the points where the padding needs one block or
// two: a wrong boundary gives a wrong digest only for these.
TEST(Md5, PaddingAtBlockBoundaries) {
  // Padding adds one 0x80 byte and an 8-byte length. So 55 bytes is the longest message whose
  // padding fits in its last 64-byte block (55 + 1 + 8 = 64), and 56 needs a second block. The
  // lengths 119 and 120 repeat this one block later.
  const struct {
    size_t length;
    const wchar_t* digest;
  } kCases[] = {
      {55, L"ef1772b6dff9a122358552954ad0df65"},  {56, L"3b0c8ac703f828b04c6c197006d17218"},
      {57, L"652b906d60af96844ebd21b674f35e93"},  {63, L"b06521f39153d618550606be297466d5"},
      {64, L"014842d480b571495a4a0363793f7367"},  {65, L"c743a45e0d2e6a95cb859adae0248435"},
      {119, L"8a7bd0732ed6a28ce75f6dabc90e1613"}, {120, L"5f61c0ccad4cac44c75ff505e1f1e537"},
      {1000000, L"7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.digest, Md5Text(std::string(c.length, 'a'))) << c.length;
}

TEST(Md5, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
  std::string message;
  // The byte values wrap past 255 in the char cast. The 300 bytes span four full 64-byte blocks
  // and part of a fifth.
  for (int i = 0; i < 300; ++i) message += static_cast<char>(i * 7 + 3);
  const Md5Digest whole = ComputeMd5(message);

  Md5Hasher hasher;
  // Sizes just below, at and above 64 make pieces that end inside a block, end on its edge, or
  // straddle two blocks.
  for (const size_t piece : {1u, 3u, 63u, 64u, 65u, 127u, 200u}) {
    for (size_t pos = 0; pos < message.size(); pos += piece) {
      hasher.Update(message.data() + pos, std::min(piece, message.size() - pos));
    }
    // Finish starts the hasher over, so each round is a fresh digest.
    EXPECT_EQ(whole, hasher.Finish()) << "pieces of " << piece;
  }
}

TEST(Md5, DigestTextIsLowerCaseHexInByteOrder) {
  Md5Digest digest{};
  // i * 17 gives bytes whose two hex digits are equal (0x00, 0x11, ...), so the text shows the
  // byte order plainly.
  for (size_t i = 0; i < digest.size(); ++i) digest[i] = static_cast<std::uint8_t>(i * 17);
  // The last byte gets two different digits, a and b, so their order within a byte is checked as
  // well.
  digest[15] = 0xAB;
  EXPECT_EQ(L"00112233445566778899aabbccddeeab", DigestText(digest));
}

}  // namespace
}  // namespace velamen
