/*
 * Tests the Base64 encoder and decoder. It checks the standard vectors in both directions, the
 * line breaks the encoder inserts, and the buffer forms that report the needed length. It also
 * checks that the decoder passes over characters outside the alphabet. Line breaking is checked
 * against the length function too, so Base64EncodedLength must change along with the encoder.
 */
#include "common/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velamen {
namespace {

using namespace std::string_literals;

std::string Bytes(size_t count) {
  std::string bytes;
  // The char cast wraps i * 131 + 7 into a byte, giving a fixed pattern that spans the whole byte
  // range.
  for (size_t i = 0; i < count; ++i) bytes += static_cast<char>(i * 131 + 7);
  return bytes;
}

// Where the encoder put its line breaks.
std::vector<size_t> BreakPositions(const std::string& text) {
  std::vector<size_t> positions;
  // Collects where each "\r\n" starts, searching on past the two characters found.
  for (size_t pos = text.find("\r\n"); pos != std::string::npos; pos = text.find("\r\n", pos + 2)) {
    positions.push_back(pos);
  }
  return positions;
}

TEST(Base64, Rfc4648VectorsBothWays) {
  const struct {
    std::string bytes;
    const char* text;
  } kCases[] = {{"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
                {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
                {"\xff\xfe\xfd", "//79"}, {"\x00\x10\x83"s, "ABCD"}};
  for (const auto& c : kCases) {
    EXPECT_EQ(c.text, Base64Encode(c.bytes)) << c.text;
    EXPECT_EQ(c.bytes, Base64Decode(c.text)) << c.text;
  }
}

// "\r\n" follows every complete line of 19 groups, the last one included;
// the partial group follows the last full group directly.
TEST(Base64, EncoderBreaksLinesAfterNineteenGroups) {
  const struct {
    size_t size;
    size_t length;
    std::vector<size_t> breaks;
  } kCases[] = {
      {0, 0, {}},          {1, 4, {}},          {3, 4, {}},           {55, 76, {}},
      {56, 76, {}},        {57, 78, {76}},      {58, 82, {76}},       {60, 82, {76}},
      {113, 154, {76}},    {114, 156, {76, 154}}, {115, 160, {76, 154}}, {171, 234, {76, 154, 232}},
  };
  // 57 bytes make 19 groups, or 76 characters plus "\r\n", which is 78. 58 bytes add one padded
  // group, giving 82. 56 bytes end in a partial 19th group and get no break. 171 bytes make three
  // full lines: 3 × 78 = 234.
  for (const auto& c : kCases) {
    const std::string text = Base64Encode(Bytes(c.size));
    EXPECT_EQ(c.length, text.size()) << c.size;
    EXPECT_EQ(c.length, Base64EncodedLength(c.size)) << c.size;
    EXPECT_EQ(c.breaks, BreakPositions(text)) << c.size;
  }
  const std::string sixty = Base64Encode(Bytes(60));
  // The 60-byte text splits at its break: the first 78 characters encode the first 57 bytes, and
  // the rest encodes the last 3 bytes alone.
  EXPECT_EQ(Base64Encode(Bytes(57)), sixty.substr(0, 78));
  EXPECT_EQ(Base64Encode(Bytes(60).substr(57)), sixty.substr(78));
}

TEST(Base64, EncoderWritesNothingWhenTheCapacityIsTooSmall) {
  const std::string bytes = Bytes(58);
  std::string out(100, '#');
  size_t length = 0;
  // 58 bytes need 82 characters; with room for 81 the call fails, reports 82 and writes nothing.
  EXPECT_FALSE(Base64Encode(bytes.data(), bytes.size(), out.data(), 81, &length));
  EXPECT_EQ(82u, length);
  EXPECT_EQ(std::string(100, '#'), out);

  ASSERT_TRUE(Base64Encode(bytes.data(), bytes.size(), out.data(), 82, &length));
  EXPECT_EQ(82u, length);
  EXPECT_EQ(Base64Encode(bytes), out.substr(0, 82));
  // The encoder writes exactly 82 characters and no terminator after them.
  EXPECT_EQ(std::string(18, '#'), out.substr(82));
}

TEST(Base64, DecoderSkipsEverythingOutsideTheAlphabet) {
  const struct {
    std::string text;
    std::string bytes;
  } kCases[] = {
      {"YW\r\nJj", "abc"},
      {"Y W*J\tj!", "abc"},
      {"YQ==", "a"},
      {"YQ", "a"},
      {"YWI=", "ab"},
      {"YWI", "ab"},
      {"Y", ""},            // six bits make no byte
      {"====\r\n", ""},
      {"YWJj\0YWJj"s, "abc"},  // a zero character ends the text
  };
  for (const auto& c : kCases) EXPECT_EQ(c.bytes, Base64Decode(c.text)) << c.text;
}

TEST(Base64, DecoderReadsTheEncodersLinesBack) {
  // Sizes on both sides of the 57-byte line, plus larger ones, must decode back unchanged.
  for (const size_t size : {1u, 2u, 56u, 57u, 58u, 59u, 114u, 1000u, 4097u}) {
    const std::string bytes = Bytes(size);
    EXPECT_EQ(bytes, Base64Decode(Base64Encode(bytes))) << size;
  }
}

TEST(Base64, DecoderReportsTheNeededLengthWhenTheOutputIsTooSmall) {
  std::string out(8, '#');
  size_t length = 0;
  // Unlike the encoder, the decoder fills what fits (four bytes) before failing and reporting the
  // 6 it needs.
  EXPECT_FALSE(Base64Decode("YWJj\r\nZGVm", out.data(), 4, &length));
  EXPECT_EQ(6u, length);
  EXPECT_EQ("abcd####", out);

  // A null output with no room just reports the length: 7 bytes for this text.
  EXPECT_FALSE(Base64Decode("YWJjZGVmZw==", nullptr, 0, &length));
  EXPECT_EQ(7u, length);

  ASSERT_TRUE(Base64Decode("YWJjZGVm", out.data(), 6, &length));
  EXPECT_EQ(6u, length);
  EXPECT_EQ("abcdef##", out);
}

}  // namespace
}  // namespace velamen
