/*
 * Paints into a DC whose bitmap is the given PixelBuffer. Shapes are rasterized straight into the
 * bits, while images and text go through GDI. Pixels() flushes GDI first, so the two paths land in
 * call order. PushClip narrows both the buffer clip and the DC clip, and PopClip restores both.
 */
#include "suite/skinhost/GdiRenderer.h"

#include <algorithm>

#include "common/UniqueHandle.h"
#include "suite/skinhost/FontCache.h"

namespace velamen::skinhost {

GdiRenderer::GdiRenderer(HDC dc, const PixelBuffer& buffer) : dc_(dc), imageDc_(::CreateCompatibleDC(dc)), buffer_(buffer) {
  // The clip starts as the whole buffer.
  buffer_.clip = RECT{0, 0, buffer.width, buffer.height};
  ::SetBkMode(dc_, TRANSPARENT);
  ::SaveDC(dc_);
}

GdiRenderer::~GdiRenderer() {
  ::RestoreDC(dc_, -1);
}

PixelBuffer& GdiRenderer::Pixels() {
  ::GdiFlush();  // GDI may still be drawing into the bits
  return buffer_;
}

void GdiRenderer::FillRect(const RECT& rect, Argb color, int radius) { RasterFillRoundRect(Pixels(), rect, radius, color); }

void GdiRenderer::StrokeRect(const RECT& rect, Argb color, int radius, int width) {
  RasterStrokeRoundRect(Pixels(), rect, radius, width, color);
}

void GdiRenderer::FillEllipse(const RECT& rect, Argb color) { RasterFillEllipse(Pixels(), rect, color); }

void GdiRenderer::DrawPolyline(const POINT* points, int count, Argb color, int width) {
  RasterPolyline(Pixels(), points, count, width, color);
}

void GdiRenderer::DrawImage(const SkinImage& image, const RECT& source, const RECT& dest, BYTE alpha) {
  if (image.bitmap == nullptr || !imageDc_) return;
  ScopedSelectObject select(imageDc_.get(), image.bitmap);
  // With AC_SRC_ALPHA, GDI expects premultiplied per-pixel alpha, and alpha scales the whole image
  // on top of it.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
  ::AlphaBlend(dc_, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, imageDc_.get(), source.left,
               source.top, source.right - source.left, source.bottom - source.top, blend);
}

SIZE GdiRenderer::MeasureText(const FontSpec& font, std::wstring_view text) {
  ScopedSelectObject select(dc_, FontFor(font));
  SIZE size{};
  ::GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
  // Empty text measures zero wide, but it still gets the font's line height.
  if (text.empty()) {
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc_, &metrics);
    size.cy = metrics.tmHeight;
  }
  return size;
}

void GdiRenderer::DrawText(const FontSpec& font, std::wstring_view text, POINT origin, Argb color) {
  ScopedSelectObject select(dc_, FontFor(font));
  ::SetTextColor(dc_, RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF));
  ::ExtTextOutW(dc_, origin.x, origin.y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
}

void GdiRenderer::PushClip(const RECT& rect) {
  clips_.push_back(buffer_.clip);
  buffer_.clip = RECT{std::max(buffer_.clip.left, rect.left), std::max(buffer_.clip.top, rect.top),
                      std::min(buffer_.clip.right, rect.right), std::min(buffer_.clip.bottom, rect.bottom)};
  // Rectangles that do not overlap collapse to an empty clip instead of an inverted one.
  if (buffer_.clip.right < buffer_.clip.left) buffer_.clip.right = buffer_.clip.left;
  if (buffer_.clip.bottom < buffer_.clip.top) buffer_.clip.bottom = buffer_.clip.top;
  ::SaveDC(dc_);
  ::IntersectClipRect(dc_, rect.left, rect.top, rect.right, rect.bottom);
}

void GdiRenderer::PopClip() {
  // An unmatched PopClip is ignored rather than popping the constructor's saved state.
  if (clips_.empty()) return;
  buffer_.clip = clips_.back();
  clips_.pop_back();
  ::RestoreDC(dc_, -1);
}

}  // namespace velamen::skinhost
