#pragma once
// The render interface on a memory DC holding a 32-bpp DIB: shapes
// anti-aliased by the rasteriser, images alpha-blended (msimg32), text by
// GDI with ClearType.

#include <vector>

#include "common/UniqueHandle.h"
#include "suite/skinhost/Raster.h"
#include "suite/skinhost/Renderer.h"

namespace velamen::skinhost {

class GdiRenderer final : public Renderer {
 public:
  // dc: a memory DC with the buffer's DIB selected. Not owned.
  GdiRenderer(HDC dc, const PixelBuffer& buffer);
  ~GdiRenderer() override;
  GdiRenderer(const GdiRenderer&) = delete;
  GdiRenderer& operator=(const GdiRenderer&) = delete;

  void FillRect(const RECT& rect, Argb color, int radius) override;
  void StrokeRect(const RECT& rect, Argb color, int radius, int width) override;
  void FillEllipse(const RECT& rect, Argb color) override;
  void DrawPolyline(const POINT* points, int count, Argb color, int width) override;
  void DrawImage(const SkinImage& image, const RECT& source, const RECT& dest, BYTE alpha) override;
  SIZE MeasureText(const FontSpec& font, std::wstring_view text) override;
  void DrawText(const FontSpec& font, std::wstring_view text, POINT origin, Argb color) override;
  void PushClip(const RECT& rect) override;
  void PopClip() override;

 private:
  PixelBuffer& Pixels();

  HDC dc_;
  ScopedMemoryDc imageDc_;  // holds each image while it is blended
  PixelBuffer buffer_;
  std::vector<RECT> clips_;
};

}  // namespace velamen::skinhost
