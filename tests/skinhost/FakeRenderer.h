#pragma once
// A renderer that records what is drawn: every character is 7 pixels wide
// and the line height is the font size plus 4, so text layout is exact.

#include <string>
#include <vector>

#include "suite/skinhost/Renderer.h"

namespace velamen::skinhost::test {

struct DrawCall {
  std::wstring what;  // "fill", "stroke", "ellipse", "line", "image", "text"
  RECT rect{};        // destination (text: origin and measured size)
  Argb color = 0;
  std::wstring text;  // text drawn
  BYTE alpha = 255;
  RECT source{};
};

class FakeRenderer final : public Renderer {
 public:
  void FillRect(const RECT& rect, Argb color, int) override { Add(L"fill", rect, color); }
  void StrokeRect(const RECT& rect, Argb color, int, int) override { Add(L"stroke", rect, color); }
  void FillEllipse(const RECT& rect, Argb color) override { Add(L"ellipse", rect, color); }
  void DrawPolyline(const POINT* points, int count, Argb color, int) override {
    Add(L"line", RECT{points[0].x, points[0].y, points[count - 1].x, points[count - 1].y}, color);
  }
  void DrawImage(const SkinImage&, const RECT& source, const RECT& dest, BYTE alpha) override {
    DrawCall call{L"image", dest, 0, L"", alpha, source};
    calls.push_back(call);
  }
  SIZE MeasureText(const FontSpec& font, std::wstring_view text) override {
    return SIZE{static_cast<LONG>(text.size() * 7), font.pixels + 4};
  }
  void DrawText(const FontSpec& font, std::wstring_view text, POINT origin, Argb color) override {
    const SIZE size = MeasureText(font, text);
    calls.push_back(DrawCall{L"text", RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy}, color,
                             std::wstring(text), 255, RECT{}});
  }
  void PushClip(const RECT& rect) override {
    ++depth;
    clips.push_back(rect);
  }
  void PopClip() override { --depth; }

  std::vector<DrawCall> Of(const std::wstring& what) const {
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls) {
      if (call.what == what) found.push_back(call);
    }
    return found;
  }

  std::vector<DrawCall> calls;
  std::vector<RECT> clips;  // every clip pushed, in order
  int depth = 0;

 private:
  void Add(const wchar_t* what, const RECT& rect, Argb color) { calls.push_back(DrawCall{what, rect, color, L"", 255, RECT{}}); }
};

}  // namespace velamen::skinhost::test
