#pragma once
// PNG (and any other WIC format) to a 32-bpp premultiplied top-down DIB.

#include <string>

#include "common/UniqueHandle.h"

namespace velamen::skinhost {

bool DecodeImageFile(const std::wstring& path, ScopedBitmap* bitmap, int* width, int* height);

}  // namespace velamen::skinhost
