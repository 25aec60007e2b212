/*
 * Sorts browser-cache files by their extension (case-insensitive ASCII, against fixed lists) and
 * by the first bytes of a file. It also spots paths inside the mail program's attachment cache.
 */
#include "clean/CacheClassifier.h"

#include <algorithm>
#include <cstring>

namespace velamen {
namespace {

constexpr std::wstring_view kPictureExtensions[] = {L".jpeg", L".jpg", L".png", L".gif", L".bmp", L".ico", L".cur"};
constexpr std::wstring_view kVideoExtensions[] = {L".rm", L".rmvb", L".flv", L".mp4", L".avi", L".wmv", L".f4v"};
constexpr std::wstring_view kMailAttachmentCache = L"content.outlook";

// Only A to Z are lowered; every other character, including non-ASCII letters, is compared as it
// stands.
wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// Only `text` is lowered, so `lower` must already be all lowercase, as every constant list here
// is.
bool EqualsAsciiIgnoringCase(std::wstring_view text, std::wstring_view lower) {
  return text.size() == lower.size() &&
         std::equal(text.begin(), text.end(), lower.begin(), [](wchar_t a, wchar_t b) { return AsciiLower(a) == b; });
}

template <size_t N>
bool IsOneOf(std::wstring_view extension, const std::wstring_view (&list)[N]) {
  return std::any_of(std::begin(list), std::end(list),
                     [extension](std::wstring_view known) { return EqualsAsciiIgnoringCase(extension, known); });
}

}  // namespace

std::wstring_view PathExtension(std::wstring_view path) {
  const size_t nameStart = path.find_last_of(L"\\/");
  const std::wstring_view name = nameStart == std::wstring_view::npos ? path : path.substr(nameStart + 1);
  const size_t dot = name.rfind(L'.');
  // The dot stays in the result: "a\\b.tar.gz" gives ".gz", "x.dir\\file" gives an empty view,
  // ".jpg" alone gives ".jpg".
  return dot == std::wstring_view::npos ? std::wstring_view{} : name.substr(dot);
}

bool IsPictureExtension(std::wstring_view extension) { return IsOneOf(extension, kPictureExtensions); }

bool IsVideoExtension(std::wstring_view extension) { return IsOneOf(extension, kVideoExtensions); }

bool HasVideoSignature(const unsigned char* head, size_t size) {
  // Zero-filled, so bytes past `size` read as 0 in the tests below.
  unsigned char b[kVideoSniffBytes] = {};
  // Copies at most kVideoSniffBytes, however large `size` is.
  std::memcpy(b, head, std::min(size, kVideoSniffBytes));
  // Byte 4 holds the FLV flags and is not tested; bytes 5 to 8 must be the header length 0, 0, 0,
  // 9.
  const bool flv = b[0] == 'F' && b[1] == 'L' && b[2] == 'V' && b[3] == 1 && b[5] == 0 && b[6] == 0 && b[7] == 0 &&
                   b[8] == 9;
  // The first two bytes of the box size must be zero, and bytes 4 to 7 the "ftyp" box type.
  const bool isoMedia = b[0] == 0 && b[1] == 0 && b[4] == 'f' && b[5] == 't' && b[6] == 'y' && b[7] == 'p';
  return flv || isoMedia;
}

// Each path character is lowered before it is compared with the all-lowercase marker, so
// "Content.Outlook" anywhere in the path matches.
bool IsMailAttachmentCache(std::wstring_view path) {
  return std::search(path.begin(), path.end(), kMailAttachmentCache.begin(), kMailAttachmentCache.end(),
                     [](wchar_t a, wchar_t lower) { return AsciiLower(a) == lower; }) != path.end();
}

}  // namespace velamen
