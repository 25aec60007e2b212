/*
 * Serves a custom control's drawing calls by passing them to the renderer. Image keys, text style
 * names and text keys are looked up in the resource store first. A count of pushed clips keeps
 * pops from outnumbering pushes, and the destructor pops whatever is left.
 */
#include "suite/skinhost/SkinCanvas.h"

#include "suite/skinhost/Dpi.h"
#include "suite/skinhost/Markup.h"
#include "suite/skinhost/Painter.h"
#include "suite/skinhost/TextLayout.h"

namespace velamen::skinhost {

SkinCanvas::~SkinCanvas() {
  // Clips a custom control left pushed would clip everything after it.
  while (clipDepth_ > 0) PopClip();
}

void __stdcall SkinCanvas::FillRect(const RECT* rect, DWORD argb, LONG cornerRadius) {
  if (rect != nullptr) renderer_.FillRect(*rect, argb, cornerRadius);
}

BOOL __stdcall SkinCanvas::DrawImage(LPCWSTR key, const RECT* dest, BYTE alpha) {
  // FALSE for a null key, a null destination or an unknown image. The whole image is drawn into
  // dest.
  const SkinImage* image = key && dest ? resources_.Image(key) : nullptr;
  if (image == nullptr) return FALSE;
  DrawSkinImage(renderer_, *image, RECT{0, 0, image->width, image->height}, *dest, alpha);
  return TRUE;
}

void __stdcall SkinCanvas::DrawText(LPCWSTR text, const RECT* rect, LPCWSTR textStyle, UINT dtFormat) {
  if (text == nullptr || rect == nullptr) return;
  TextStyle style = resources_.Style(textStyle ? textStyle : L"");
  if (dtFormat & DT_CENTER) style.align = TextAlign::kCenter;
  // Tested after DT_CENTER, so DT_RIGHT wins when both bits are set.
  if (dtFormat & DT_RIGHT) style.align = TextAlign::kRight;
  style.wrap = (dtFormat & DT_WORDBREAK) != 0;
  style.vcenter = (dtFormat & DT_VCENTER) != 0;
  // Keys are resolved, markup is parsed, and the text is laid out to the rectangle's width with
  // unit scaling.
  const TextBlock block = LayoutText(ParseMarkup(resources_.ResolveText(text)), style, rect->right - rect->left,
                                     &ScaleUnits, renderer_);
  // Example: a rect 100 high with a block 40 high starts 30 below rect->top.
  const int top = style.vcenter ? rect->top + (rect->bottom - rect->top - block.height) / 2 : rect->top;
  for (const TextPiece& piece : block.pieces) {
    renderer_.DrawText(piece.font, piece.text, POINT{rect->left + piece.x, top + piece.y}, piece.color);
  }
}

void __stdcall SkinCanvas::PushClip(const RECT* rect) {
  if (rect == nullptr) return;
  renderer_.PushClip(*rect);
  ++clipDepth_;
}

void __stdcall SkinCanvas::PopClip() {
  // An unmatched pop is ignored, so the renderer's clips pushed outside this canvas are never
  // removed.
  if (clipDepth_ == 0) return;
  renderer_.PopClip();
  --clipDepth_;
}

LONG __stdcall SkinCanvas::Scale(LONG units) { return ScaleUnits(units); }

}  // namespace velamen::skinhost
