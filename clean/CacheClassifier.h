#pragma once
// How a file of the browser cache is told apart: pictures by their
// extension, videos by the first bytes of the file or by their extension,
// the mail program's attachment cache never.

#include <cstddef>
#include <string_view>

namespace velamen {

// The bytes of a file's start that the video test looks at.
inline constexpr size_t kVideoSniffBytes = 32;
// Shorter files cannot match either signature.
inline constexpr size_t kShortestSniffedVideo = 8;

// The extension of the last name of `path`, its dot included; empty when
// that name has no dot.
std::wstring_view PathExtension(std::wstring_view path);

// Extensions compared without regard to case.
bool IsPictureExtension(std::wstring_view extension);
bool IsVideoExtension(std::wstring_view extension);

// An FLV header (version 1, audio and video flags free, header length 9) or
// an ISO media file ("ftyp" box first). `head` holds the file's first bytes,
// at most kVideoSniffBytes; missing bytes count as 0.
bool HasVideoSignature(const unsigned char* head, size_t size);

// Paths in the mail program's attachment cache ("content.outlook" in any
// case) are never listed.
bool IsMailAttachmentCache(std::wstring_view path);

}  // namespace velamen
