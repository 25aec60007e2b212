#pragma once
// An image file (PNG read by our own reader, any other format by the system
// codecs) to a 32-bpp premultiplied top-down DIB.

#include <string>

#include "common/UniqueHandle.h"

namespace velamen::skinhost {

bool DecodeImageFile(const std::wstring& path, ScopedBitmap* bitmap, int* width, int* height);

// The same through the system codecs alone.
bool DecodeWithSystemCodecs(const std::wstring& path, ScopedBitmap* bitmap, int* width, int* height);

}  // namespace velamen::skinhost
