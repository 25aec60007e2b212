#pragma once
// The one drawing interface of the engine. The painter draws every element
// through it, so layout, painting decisions and hit testing are tested with a
// recording fake; GdiRenderer draws for real into the window's back buffer.

#include <windows.h>

#include <string>
#include <string_view>

#include "suite/skinhost/TextStyle.h"

namespace velamen::skinhost {

struct FontSpec {
  std::wstring fonts{kDefaultFonts};
  int pixels = 12;
  bool bold = false;
  bool underline = false;
  bool operator==(const FontSpec&) const = default;
};

// A decoded image: 32-bpp premultiplied top-down DIB. grid holds the
// nine-slice margins (pixels of the image) for stretching; all zero = plain.
struct SkinImage {
  HBITMAP bitmap = nullptr;  // not owned here (the resource store owns it)
  int width = 0;
  int height = 0;
  RECT grid{};
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void FillRect(const RECT& rect, Argb color, int radius) = 0;
  virtual void StrokeRect(const RECT& rect, Argb color, int radius, int width) = 0;
  virtual void FillEllipse(const RECT& rect, Argb color) = 0;
  virtual void DrawPolyline(const POINT* points, int count, Argb color, int width) = 0;
  virtual void DrawImage(const SkinImage& image, const RECT& source, const RECT& dest, BYTE alpha) = 0;
  virtual SIZE MeasureText(const FontSpec& font, std::wstring_view text) = 0;
  virtual void DrawText(const FontSpec& font, std::wstring_view text, POINT origin, Argb color) = 0;
  // Clips nest: each push intersects with the current clip.
  virtual void PushClip(const RECT& rect) = 0;
  virtual void PopClip() = 0;
};

}  // namespace velamen::skinhost
