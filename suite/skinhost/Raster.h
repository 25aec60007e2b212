#pragma once
// Anti-aliased shapes straight into a 32-bpp BGRA pixel buffer: rounded
// rectangles, their outlines, ellipses and thick polylines, blended over
// what is there. GDI has no anti-aliasing; this keeps edges smooth without
// another graphics library. Pure arithmetic.

#include <windows.h>

#include <cstdint>

#include "suite/skinhost/TextStyle.h"

namespace velamen::skinhost {

struct PixelBuffer {
  uint32_t* pixels = nullptr;  // top-down rows of 0xAARRGGBB
  int width = 0;
  int height = 0;
  RECT clip{};  // drawing stays inside
};

void RasterFillRoundRect(PixelBuffer& buffer, const RECT& rect, int radius, Argb color);
void RasterStrokeRoundRect(PixelBuffer& buffer, const RECT& rect, int radius, int width, Argb color);
void RasterFillEllipse(PixelBuffer& buffer, const RECT& rect, Argb color);
void RasterPolyline(PixelBuffer& buffer, const POINT* points, int count, int width, Argb color);

}  // namespace velamen::skinhost
