/*
 * Tests the helpers that sort browser-cache files: taking the extension from a path, matching
 * picture and video extensions, sniffing a file's first bytes for a video signature, and spotting
 * the mail-attachment cache in a path. Each test is table driven and streams the input into the
 * failure message, so a failing case names itself.
 */
#include "clean/CacheClassifier.h"

#include <gtest/gtest.h>

#include <string>

namespace velamen {
namespace {

// The extension starts at the last dot of the last name, with either slash as separator. A dot
// only in a folder name gives an empty result ("a.b\\file" gives ""), a trailing dot gives ".",
// and a name that starts with a dot is all extension.
TEST(CacheClassifierTest, ExtensionIsTakenFromTheLastName) {
  struct Case {
    const wchar_t* path;
    const wchar_t* extension;
  } cases[] = {
      {L"C:\\cache\\x.JPG", L".JPG"},        {L"C:\\cache\\a.b\\file", L""},   {L"C:\\cache\\archive.tar.gz", L".gz"},
      {L"C:/cache/clip.mp4", L".mp4"},       {L"name.", L"."},                 {L"", L""},
      {L"C:\\cache\\.hidden", L".hidden"},
  };
  for (const Case& c : cases) EXPECT_EQ(PathExtension(c.path), std::wstring_view(c.extension)) << c.path;
}

// Matching ignores case but needs the leading dot and the whole extension, so "jpg", ".jp" and
// ".jpgx" all fail. No listed extension is in both sets.
TEST(CacheClassifierTest, PictureAndVideoExtensionsIgnoreCase) {
  for (const wchar_t* picture : {L".jpeg", L".JPG", L".png", L".Gif", L".bmp", L".ico", L".CUR"}) {
    EXPECT_TRUE(IsPictureExtension(picture)) << picture;
    EXPECT_FALSE(IsVideoExtension(picture)) << picture;
  }
  for (const wchar_t* video : {L".rm", L".RMVB", L".flv", L".Mp4", L".avi", L".wmv", L".f4v"}) {
    EXPECT_TRUE(IsVideoExtension(video)) << video;
    EXPECT_FALSE(IsPictureExtension(video)) << video;
  }
  for (const wchar_t* other : {L"", L".", L".jp", L".jpgx", L".mp", L".webp", L".mov", L"jpg"}) {
    EXPECT_FALSE(IsPictureExtension(other)) << other;
    EXPECT_FALSE(IsVideoExtension(other)) << other;
  }
}

// As the case names show, the FLV form needs its first 9 bytes and the iso media form its first 8,
// both compared case-sensitively. Empty or all-zero heads are not videos.
TEST(CacheClassifierTest, VideoSignatures) {
  using Bytes = std::basic_string<unsigned char>;
  const Bytes flv = {'F', 'L', 'V', 1, 5, 0, 0, 0, 9, 0, 0, 0, 0};
  const Bytes iso = {0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm'};
  struct Case {
    const char* name;
    Bytes head;
    bool video;
  } cases[] = {
      {"flv", flv, true},
      {"flv of 9 bytes", flv.substr(0, 9), true},
      {"flv without its header length", flv.substr(0, 8), false},
      {"flv of version 2", {'F', 'L', 'V', 2, 5, 0, 0, 0, 9}, false},
      {"flv with a long header", {'F', 'L', 'V', 1, 5, 0, 0, 1, 9}, false},
      {"flv in lower case", {'f', 'l', 'v', 1, 5, 0, 0, 0, 9}, false},
      {"iso media", iso, true},
      {"iso media of 8 bytes", iso.substr(0, 8), true},
      {"box size above 64 KiB", {0, 1, 0, 0, 'f', 't', 'y', 'p'}, false},
      {"upper-case box name", {0, 0, 0, 0x20, 'F', 'T', 'Y', 'P'}, false},
      {"empty", {}, false},
      {"zeros", Bytes(32, 0), false},
  };
  // The size is passed apart from the data, so the truncated heads test the length checks.
  for (const Case& c : cases) EXPECT_EQ(HasVideoSignature(c.head.data(), c.head.size()), c.video) << c.name;
  // Only the first bytes count.
  Bytes longer = flv + Bytes(100, 0xff);
  // Only kVideoSniffBytes are passed, so the FLV prefix alone must decide, whatever follows it.
  EXPECT_TRUE(HasVideoSignature(longer.data(), kVideoSniffBytes));
}

// The folder name is found as a case-insensitive substring anywhere in the path, even inside a
// longer name. A hyphen in place of the dot, or an empty path, does not match.
TEST(CacheClassifierTest, MailAttachmentCacheInAnyCase) {
  EXPECT_TRUE(IsMailAttachmentCache(L"C:\\cache\\Content.Outlook\\AB12\\mail.jpg"));
  EXPECT_TRUE(IsMailAttachmentCache(L"C:\\cache\\CONTENT.OUTLOOK"));
  EXPECT_TRUE(IsMailAttachmentCache(L"C:\\cache\\my.content.outlookish\\x"));
  EXPECT_FALSE(IsMailAttachmentCache(L"C:\\cache\\Content.IE5\\mail.jpg"));
  EXPECT_FALSE(IsMailAttachmentCache(L"C:\\cache\\content-outlook\\x"));
  EXPECT_FALSE(IsMailAttachmentCache(L""));
}

}  // namespace
}  // namespace velamen
