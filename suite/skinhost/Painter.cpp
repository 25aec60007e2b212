/*
 * Draws a laid-out element tree through a Renderer, depth first. PaintTree builds one
 * ElementPainter holding the renderer, the resource store and the focused element. For each
 * element, Paint clips to its visible pixels, draws its background, then the look for its kind,
 * then its children, and for lists the scroll bar last. Skin images and text styles from the
 * ResourceStore are used when present; the palette supplies colours where they are absent. Hover
 * looks are blended by Hover(), so colours and opacities follow the host's fade level.
 * DrawSkinImage is exported as well, so any image can be drawn with its nine-slice grid.
 */
#include "suite/skinhost/Painter.h"

#include <algorithm>
#include <string>

#include "suite/skinhost/Dpi.h"
#include "suite/skinhost/Layout.h"
#include "suite/skinhost/Markup.h"
#include "suite/skinhost/Palette.h"
#include "suite/skinhost/SkinCanvas.h"
#include "suite/skinhost/TextLayout.h"

namespace velamen::skinhost {

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
// Moves each side inward by dx or dy; negative values grow the rectangle instead.
RECT Inset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy}; }
// Converts design units to device pixels at the DPI set through set_dpi_flag.
int S(int units) { return ScaleUnits(units); }

// How far the element is into its hover look (0..1), while the host fades it.
double Hover(const Element& e) { return e.hover ? e.hoverLevel : 1.0 - e.hoverLevel; }

// Blends every 8-bit channel, alpha included, from one colour toward the other and rounds. For
// example, a channel going from 0x00 to 0xFF at t 0.5 gives 0 + 127.5 + 0.5, which truncates to
// 0x80.
Argb Mix(Argb from, Argb to, double t) {
  auto channel = [&](int shift) {
    const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    return static_cast<Argb>(a + (b - a) * t + 0.5) << shift;
  };
  return channel(24) | channel(16) | channel(8) | channel(0);
}

// Scales only the alpha byte and keeps RGB. For example, 0x0F000000 at factor 0.5 gives 15 * 0.5 +
// 0.5 = 8, so 0x08000000.
Argb WithAlpha(Argb color, double factor) {
  return (static_cast<Argb>(((color >> 24) & 0xFF) * factor + 0.5) << 24) | (color & 0xFFFFFF);
}

// Holds references for one paint pass only; it must not outlive the renderer or the resource store
// it was given.
class ElementPainter {
 public:
  ElementPainter(Renderer& r, const ResourceStore& res, const Element* focus) : r_(r), res_(res), focus_(focus) {}

  void Paint(Element& e) {
    // A hidden element or an empty visible area skips the whole subtree, its children included.
    if (!e.shown || Width(e.visiblePixels) <= 0 || Height(e.visiblePixels) <= 0) return;
    // Children are drawn while this clip is pushed, and it is popped only after them, so push and
    // pop stay paired at every depth.
    r_.PushClip(e.visiblePixels);
    PaintBackground(e);
    switch (e.kind()) {
      case Kind::kLabel: PaintText(e, e.pixels, LabelStyle(e)); break;
      case Kind::kLink: PaintLink(e); break;
      case Kind::kImage: PaintImage(e); break;
      case Kind::kButton: PaintButton(e); break;
      case Kind::kCheckBox: PaintCheckBox(e); break;
      case Kind::kSwitch: PaintSwitch(e); break;
      case Kind::kTabItem: PaintTabItem(e); break;
      case Kind::kEdit: PaintEdit(e); break;
      case Kind::kCustom: PaintCustom(e); break;
      case Kind::kList: PaintListHeaders(e); break;
      default:
        // Row elements of any kind without a look of their own get a hover fill and a separator.
        if (e.isRow) PaintRow(e);
        break;
    }
    for (const auto& child : e.children()) Paint(*child.Get());
    // Drawn after the children so the thumb sits above the rows.
    if (e.kind() == Kind::kList) PaintScrollBar(e);
    r_.PopClip();
  }

 private:
  // An empty key gives null without a lookup; otherwise the store's result, which may itself be
  // null.
  const SkinImage* ImageOf(const std::wstring& key) const { return key.empty() ? nullptr : res_.Image(key); }

  void PaintBackground(Element& e) {
    // Fill, image and border share one corner radius; the border is stroked last so it lies over
    // the image.
    const int radius = S(e.IntAttribute(L"radius", 0));
    if (auto color = ParseColor(e.Attribute(L"background"))) r_.FillRect(e.pixels, *color, radius);
    if (const SkinImage* image = ImageOf(e.Attribute(L"bgimage"))) PaintBackgroundImage(e, *image);
    if (auto color = ParseColor(e.Attribute(L"border"))) r_.StrokeRect(e.pixels, *color, radius, S(1));
  }

  // "bgframes=3": a strip of normal, hover and selected backgrounds, as tab
  // items have, for navigation entries made of plain elements.
  void PaintBackgroundImage(Element& e, const SkinImage& image) {
    // Values below 1 count as one frame. With fewer than three frames the whole image is stretched
    // over the element.
    const int frames = std::max(1, e.IntAttribute(L"bgframes", 1));
    if (frames < 3) {
      DrawSkinImage(r_, image, RECT{0, 0, image.width, image.height}, e.pixels, 255);
      return;
    }
    // Selected wins over hover. The hover frame's alpha follows the fade, so Hover 0.5 gives 127,
    // and nothing is drawn beneath it.
    if (e.HasStyle(kSkinStyleSelected)) {
      DrawSkinImage(r_, image, Frame(image, frames, 2), e.pixels, 255);
    } else if (Hover(e) > 0) {
      DrawSkinImage(r_, image, Frame(image, frames, 1), e.pixels, static_cast<BYTE>(255 * Hover(e)));
    } else {
      DrawSkinImage(r_, image, Frame(image, frames, 0), e.pixels, 255);
    }
  }

  // Starts from the named text style and lets attributes override it: align only for the three
  // known words, wrap only switched on by "1", and colour only when it parses.
  TextStyle BaseStyle(const Element& e) const {
    TextStyle style = res_.Style(e.textStyle());
    const std::wstring align = e.Attribute(L"align");
    if (align == L"center") style.align = TextAlign::kCenter;
    if (align == L"right") style.align = TextAlign::kRight;
    if (align == L"left") style.align = TextAlign::kLeft;
    if (e.Attribute(L"wrap") == L"1") style.wrap = true;
    if (auto color = ParseColor(e.Attribute(L"color"))) style.color = *color;
    return style;
  }

  TextStyle LabelStyle(const Element& e) const {
    TextStyle style = BaseStyle(e);
    const Element* item = e.parent();
    // Inside a tab item, an unstyled label takes the secondary colour, and a selected tab turns it
    // to the accent text colour even when a skin style exists.
    if (item != nullptr && item->kind() == Kind::kTabItem) {
      if (!res_.HasStyle(e.textStyle())) style.color = palette::kSecondaryText;
      if ((item->style() & kSkinStyleSelected)) style.color = palette::kAccentText;
    }
    // Disabled always wins over every colour chosen above.
    if (!e.EffectivelyEnabled()) style.color = palette::kDisabledText;
    return style;
  }

  // Draws the element's text (markup interpreted) inside rect.
  void PaintText(const Element& e, const RECT& rect, const TextStyle& style) {
    // Empty text draws nothing and skips layout.
    if (e.text().empty()) return;
    // markup="0": the text as it stands (file names, addresses), never a key or a style block.
    const std::vector<TextRun> runs = e.Attribute(L"markup") == L"0" ? std::vector<TextRun>{TextRun{e.text(), {}}}
                                                                      : ParseMarkup(res_.ResolveText(e.text()));
    TextStyle blockStyle = style;
    if (!e.EffectivelyEnabled()) blockStyle.color = palette::kDisabledText;
    // Wraps to the rect's width. With vcenter, a 16-pixel block in a 40-pixel rect starts 12
    // pixels down.
    const TextBlock block = LayoutText(runs, blockStyle, Width(rect), &ScaleUnits, r_);
    const int top = style.vcenter ? rect.top + (Height(rect) - block.height) / 2 : rect.top;
    for (const TextPiece& piece : block.pieces) {
      // Markup runs can carry their own colours, so the disabled colour is applied to each piece
      // as well as to the block style.
      const Argb color = e.EffectivelyEnabled() ? piece.color : palette::kDisabledText;
      r_.DrawText(piece.font, piece.text, POINT{rect.left + piece.x, top + piece.y}, color);
    }
  }

  void PaintLink(Element& e) {
    TextStyle style = BaseStyle(e);
    // The link colour applies only without a skin text style; underline is added while hovered and
    // kept if the style already has it.
    if (!res_.HasStyle(e.textStyle())) style.color = palette::kLink;
    style.underline = style.underline || e.hover;
    PaintText(e, e.pixels, style);
  }

  void PaintImage(Element& e) {
    if (const SkinImage* image = ImageOf(e.image())) {
      // Disabled images are drawn at alpha 110 instead of fully opaque.
      DrawSkinImage(r_, *image, RECT{0, 0, image->width, image->height}, e.pixels, e.EffectivelyEnabled() ? 255 : 110);
    }
  }

  // Frame i of a horizontal strip of n equal frames.
  static RECT Frame(const SkinImage& image, int frames, int index) {
    // Integer division drops any leftover pixels at the right. For example, a 300-pixel strip of 3
    // frames gives 100-pixel frames, and frame 2 spans 200 to 300. A frame count of 0 or below
    // counts as 1.
    const int width = image.width / std::max(frames, 1);
    return RECT{width * index, 0, width * (index + 1), image.height};
  }

  // The look is chosen in order: a state image, then a glyph, then the built-in box unless "flat"
  // is set. Flat buttons draw only their text.
  void PaintButton(Element& e) {
    const bool enabled = e.EffectivelyEnabled();
    const bool primary = e.Attribute(L"variant") == L"primary";
    Argb textColor = palette::kText;
    if (const SkinImage* image = ImageOf(e.image())) {
      PaintStateImage(e, *image);
    } else if (const std::wstring glyph = e.Attribute(L"glyph"); !glyph.empty()) {
      PaintGlyph(e, glyph);
    } else if (!e.HasAttribute(L"flat")) {
      Argb fill = primary ? palette::kAccent : palette::kWhite;
      if (!enabled) fill = palette::kDisabledFill;
      else if (e.pressed) fill = primary ? palette::kAccentPressed : palette::kSecondaryPressed;
      else fill = Mix(fill, primary ? palette::kAccentHover : palette::kSecondaryHover, Hover(e));
      r_.FillRect(e.pixels, fill, S(4));
      if (!primary && enabled) r_.StrokeRect(e.pixels, Mix(palette::kBorder, palette::kAccent, Hover(e)), S(4), S(1));
      if (primary && enabled) textColor = palette::kWhite;
    }
    TextStyle style = BaseStyle(e);
    // A skin text style keeps its own colour and size; only unstyled text gets the colour picked
    // above and size 13. Centring is always forced.
    if (!res_.HasStyle(e.textStyle())) {
      style.color = textColor;
      style.size = 13;
    }
    style.align = TextAlign::kCenter;
    RECT textRect = e.pixels;
    // Pressed text drops one scaled unit, matching the press offset of single-image buttons.
    if (e.pressed) textRect = RECT{textRect.left, textRect.top + S(1), textRect.right, textRect.bottom + S(1)};
    PaintText(e, textRect, style);
  }

  void PaintStateImage(Element& e, const SkinImage& image) {
    const bool enabled = e.EffectivelyEnabled();
    const int frames = e.IntAttribute(L"frames", 1);
    // Four or more frames are read as normal, hover, pressed and disabled, with disabled beating
    // pressed and pressed beating hover.
    if (frames >= 4) {
      const int index = !enabled ? 3 : e.pressed ? 2 : e.hover ? 1 : 0;
      DrawSkinImage(r_, image, Frame(image, frames, index), e.pixels, 255);
      return;
    }
    // The normal state has an empty key, so it always falls through to the base image below.
    const std::wstring stateKey = !enabled ? e.Attribute(L"disabledimage")
                                  : e.pressed ? e.Attribute(L"pressedimage")
                                  : e.hover   ? e.Attribute(L"hoverimage")
                                              : std::wstring();
    if (const SkinImage* state = ImageOf(stateKey)) {
      DrawSkinImage(r_, *state, RECT{0, 0, state->width, state->height}, e.pixels, 255);
      return;
    }
    // One image for every state: feedback through opacity and a press offset.
    RECT dest = e.pixels;
    if (e.pressed) dest = RECT{dest.left, dest.top + S(1), dest.right, dest.bottom + S(1)};
    // Enabled and not pressed, alpha runs from 225 at no hover to 255 at full hover.
    const BYTE alpha = !enabled ? 110 : e.pressed ? 255 : static_cast<BYTE>(225 + 30 * Hover(e));
    DrawSkinImage(r_, image, RECT{0, 0, image.width, image.height}, dest, alpha);
  }

  void PaintGlyph(Element& e, const std::wstring& glyph) {
    // "close" draws a cross and "minimize" a line; any other glyph value draws a square outline.
    const bool close = glyph == L"close";
    // Disabled glyphs are forced to hover 0, so they get no fill and the plain secondary colour.
    const double hover = e.EffectivelyEnabled() ? Hover(e) : 0.0;
    if (hover > 0) {
      const Argb fill = close ? (e.pressed ? 0xFFC93C41 : palette::kCloseHover) : palette::kGlyphHover;
      r_.FillRect(e.pixels, WithAlpha(fill, hover), 0);
    }
    const Argb color = close ? Mix(palette::kSecondaryText, palette::kWhite, hover) : palette::kSecondaryText;
    const int cx = (e.pixels.left + e.pixels.right) / 2, cy = (e.pixels.top + e.pixels.bottom) / 2;
    // Half the glyph's size, so the glyph spans 10 units around the element's centre.
    const int h = S(5);
    if (close) {
      const POINT a[] = {{cx - h, cy - h}, {cx + h, cy + h}};
      const POINT b[] = {{cx + h, cy - h}, {cx - h, cy + h}};
      // Stroke width is one pixel more than the scaled unit.
      r_.DrawPolyline(a, 2, color, S(1) + 1);
      r_.DrawPolyline(b, 2, color, S(1) + 1);
    } else if (glyph == L"minimize") {
      const POINT a[] = {{cx - h, cy}, {cx + h, cy}};
      r_.DrawPolyline(a, 2, color, S(1) + 1);
    } else {
      r_.StrokeRect(RECT{cx - h, cy - h, cx + h, cy + h}, color, S(1), S(1) + 1);
    }
  }

  void PaintCheckBox(Element& e) {
    const bool enabled = e.EffectivelyEnabled();
    // A 16-unit box, left-aligned and centred vertically; the text starts 6 units to its right.
    const int size = S(16);
    const int top = e.pixels.top + (Height(e.pixels) - size) / 2;
    const RECT box{e.pixels.left, top, e.pixels.left + size, top + size};
    const LONG check = e.GetCheck();
    if (const SkinImage* image = ImageOf(e.image())) {
      // The frame count is the number of square cells, so a 48x16 strip gives 3. The check value
      // is used as the frame index, capped at the last frame.
      const int frames = std::max(image->width / std::max(image->height, 1), 1);
      DrawSkinImage(r_, *image, Frame(*image, frames, std::min<int>(check, frames - 1)), box, enabled ? 255 : 110);
    } else if (check == kUnchecked) {
      r_.FillRect(box, enabled ? palette::kWhite : palette::kDisabledFill, S(3));
      r_.StrokeRect(box, enabled ? Mix(palette::kBorder, palette::kAccent, Hover(e)) : palette::kBorder, S(3), S(1));
    } else {
      r_.FillRect(box, enabled ? Mix(palette::kAccent, palette::kAccentHover, Hover(e)) : palette::kSwitchOff, S(3));
      if (check == kChecked) {
        const POINT mark[] = {{box.left + S(4), box.top + S(8)}, {box.left + S(7), box.top + S(11)}, {box.left + S(12), box.top + S(5)}};
        r_.DrawPolyline(mark, 3, palette::kWhite, S(2));
      } else {
        const POINT bar[] = {{box.left + S(4), box.top + S(8)}, {box.left + S(12), box.top + S(8)}};
        r_.DrawPolyline(bar, 2, palette::kWhite, S(2));
      }
    }
    TextStyle style = BaseStyle(e);
    if (!res_.HasStyle(e.textStyle())) style.color = palette::kSecondaryText;
    PaintText(e, RECT{box.right + S(6), e.pixels.top, e.pixels.right, e.pixels.bottom}, style);
  }

  void PaintSwitch(Element& e) {
    const bool enabled = e.EffectivelyEnabled();
    if (const SkinImage* image = ImageOf(e.image())) {
      // Natural size (scaled), centred in the element.
      const int w = std::min(S(image->width), Width(e.pixels)), h = std::min(S(image->height), Height(e.pixels));
      const int x = e.pixels.left + (Width(e.pixels) - w) / 2, y = e.pixels.top + (Height(e.pixels) - h) / 2;
      DrawSkinImage(r_, *image, RECT{0, 0, image->width, image->height}, RECT{x, y, x + w, y + h},
                    enabled ? static_cast<BYTE>(240 + 15 * Hover(e)) : 110);
      return;
    }
    // The built-in track is 40x22 units, capped to the element; a radius of h/2 makes it a pill.
    const int h = std::min(S(22), Height(e.pixels)), w = std::min(S(40), Width(e.pixels));
    const int x = e.pixels.left + (Width(e.pixels) - w) / 2, y = e.pixels.top + (Height(e.pixels) - h) / 2;
    // Only kChecked counts as on; every other value draws the knob at the left.
    const bool on = e.GetCheck() == kChecked;
    Argb track = on ? Mix(palette::kAccent, palette::kAccentHover, Hover(e)) : palette::kSwitchOff;
    if (!enabled) track = palette::kDisabledFill;
    r_.FillRect(RECT{x, y, x + w, y + h}, track, h / 2);
    // The knob's diameter is the track height less 4 units, leaving a 2-unit margin. Its shadow is
    // the same circle one pixel lower, drawn first.
    const int knob = h - S(4);
    const int kx = on ? x + w - S(2) - knob : x + S(2);
    r_.FillEllipse(RECT{kx, y + S(2) + 1, kx + knob, y + S(2) + knob + 1}, palette::kShadow);
    r_.FillEllipse(RECT{kx, y + S(2), kx + knob, y + S(2) + knob}, palette::kWhite);
  }

  void PaintTabItem(Element& e) {
    const Element* strip = e.parent();
    const RECT area = Inset(e.pixels, S(4), S(4));
    // The background image and frame count come from the parent strip, not from the item itself.
    const SkinImage* image = strip ? ImageOf(strip->itemBackground) : nullptr;
    // The background may be a strip of equal frames: normal, hover, selected.
    const int frames = strip ? std::max(1, strip->IntAttribute(L"itemframes", 1)) : 1;
    const auto frame = [&](int index) {
      const int width = image->width / frames;
      return RECT{width * index, 0, width * (index + 1), image->height};
    };
    // With three or more frames, an item that is neither selected nor hovered draws nothing, so
    // frame 0 is never used.
    if (image != nullptr && frames >= 3) {
      if (e.HasStyle(kSkinStyleSelected)) {
        DrawSkinImage(r_, *image, frame(2), e.pixels, 255);
      } else if (Hover(e) > 0) {
        DrawSkinImage(r_, *image, frame(1), e.pixels, static_cast<BYTE>(255 * Hover(e)));
      }
      return;
    }
    // Otherwise a single image is shown only when selected. With no image, the item gets a white
    // card inset 4 units and an accent bar at its left edge, trimmed 14 units top and bottom.
    if (e.HasStyle(kSkinStyleSelected)) {
      if (image != nullptr) {
        DrawSkinImage(r_, *image, RECT{0, 0, image->width, image->height}, e.pixels, 255);
      } else {
        r_.FillRect(area, palette::kWhite, S(8));
        r_.FillRect(RECT{e.pixels.left, area.top + S(14), e.pixels.left + S(3), area.bottom - S(14)}, palette::kAccent, S(1));
      }
    } else if (Hover(e) > 0) {
      // Hover is a translucent tint whose alpha follows the fade level.
      r_.FillRect(area, WithAlpha(0x0F000000, Hover(e)), S(8));
    }
  }

  void PaintRow(Element& row) {
    // The hover fill needs the row to be enabled. The separator, inset 16 units at both ends, is
    // drawn on every row.
    if (Hover(row) > 0 && row.EffectivelyEnabled()) r_.FillRect(row.pixels, WithAlpha(palette::kHoverFill, Hover(row)), 0);
    r_.FillRect(RECT{row.pixels.left + S(16), row.pixels.bottom - S(1), row.pixels.right - S(16), row.pixels.bottom},
                palette::kSeparator, 0);
  }

  void PaintListHeaders(Element& list) {
    for (const ListGroup& group : list.groups()) {
      // Groups without a header, or whose header is fully clipped away, are skipped.
      if (!group.hasHeader || Height(group.headerPixels) <= 0) continue;
      // headerPixels is clipped; rebuild the full header from its bottom or top edge.
      RECT header = group.headerPixels;
      // A header cut short at the top of the list's visible area has scrolled partly off, so it is
      // rebuilt upward from its bottom. Any other short header is cut at the bottom and extended
      // downward; the clip still limits the drawing.
      if (Height(header) < S(kListHeaderHeight)) {
        if (header.top == list.visiblePixels.top) header.top = header.bottom - S(kListHeaderHeight);
        else header.bottom = header.top + S(kListHeaderHeight);
      }
      r_.FillRect(header, palette::kHeaderFill, 0);
      r_.FillRect(RECT{header.left, header.bottom - S(1), header.right, header.bottom}, palette::kSeparator, 0);
      // The icon is centred 20 units in, the title starts at 34 units, and the count follows the
      // title after a 6-unit gap.
      const int cx = header.left + S(20), cy = (header.top + header.bottom) / 2;
      if (const SkinImage* icon = ImageOf(list.Attribute(L"groupicon"))) {
        // A strip of two frames: collapsed, expanded.
        const RECT dest{cx - S(8), cy - S(8), cx + S(8), cy + S(8)};
        // Frame 1 is used when expanded and frame 0 when collapsed.
        DrawSkinImage(r_, *icon, Frame(*icon, 2, group.expanded ? 1 : 0), dest, 255);
      } else if (group.expanded) {
        // Without an icon, the chevron points down when expanded and right when collapsed.
        const POINT chevron[] = {{cx - S(4), cy - S(2)}, {cx, cy + S(2)}, {cx + S(4), cy - S(2)}};
        r_.DrawPolyline(chevron, 3, palette::kSecondaryText, S(2));
      } else {
        const POINT chevron[] = {{cx - S(2), cy - S(4)}, {cx + S(2), cy}, {cx - S(2), cy + S(4)}};
        r_.DrawPolyline(chevron, 3, palette::kSecondaryText, S(2));
      }
      FontSpec font{std::wstring(kDefaultFonts), S(13), true, false};
      // The title may be a text key; it is resolved and its markup removed, then measured so it
      // can be centred vertically.
      const std::wstring title = StripMarkup(res_.ResolveText(group.title));
      const SIZE size = r_.MeasureText(font, title);
      const int ty = cy - size.cy / 2;
      r_.DrawText(font, title, POINT{header.left + S(34), ty}, palette::kText);
      FontSpec countFont{std::wstring(kDefaultFonts), S(12), false, false};
      // The count is shown as "(N)" with the group's row count.
      const std::wstring count = L"(" + std::to_wstring(group.RowCount()) + L")";
      const SIZE countSize = r_.MeasureText(countFont, count);
      r_.DrawText(countFont, count, POINT{header.left + S(34) + size.cx + S(6), cy - countSize.cy / 2},
                  palette::kSecondaryText);
    }
  }

  void PaintScrollBar(Element& list) {
    RECT thumb{};
    // Nothing is drawn when ScrollThumb reports no thumb; a radius of half the width rounds both
    // ends.
    if (!ScrollThumb(list, &thumb)) return;
    r_.FillRect(thumb, Mix(palette::kScrollThumb, palette::kScrollThumbHover, Hover(list)), (thumb.right - thumb.left) / 2);
  }

  void PaintEdit(Element& e) {
    const bool focused = focus_ == &e;
    r_.FillRect(e.pixels, e.EffectivelyEnabled() ? palette::kWhite : palette::kDisabledFill, S(4));
    // A focused edit always gets the accent border, whatever its hover level.
    r_.StrokeRect(e.pixels, focused ? palette::kAccent : Mix(palette::kBorder, palette::kAccent, Hover(e)), S(4), S(1));
  }

  void PaintCustom(Element& e) {
    // With no painter, only the background drawn earlier remains.
    if (e.painter() == nullptr) return;
    // The canvas wraps the renderer and resources for the callback and lives only during the call.
    SkinCanvas canvas(r_, res_);
    e.painter()->Paint(&canvas, &e.pixels);
  }

  Renderer& r_;
  const ResourceStore& res_;
  const Element* focus_;
};

}  // namespace

void DrawSkinImage(Renderer& r, const SkinImage& image, const RECT& src, const RECT& dst, BYTE alpha) {
  const RECT& g = image.grid;
  // An all-zero grid means a plain stretch in one draw.
  if (g.left == 0 && g.top == 0 && g.right == 0 && g.bottom == 0) {
    r.DrawImage(image, src, dst, alpha);
    return;
  }
  // Nine slices: corners keep their size (scaled), edges stretch along one axis.
  const int sl = S(g.left), st = S(g.top), sr = S(g.right), sb = S(g.bottom);
  // The grid is measured from src, not from the whole image, so one frame of a strip can be sliced
  // on its own.
  const LONG sx[] = {src.left, src.left + g.left, src.right - g.right, src.right};
  const LONG sy[] = {src.top, src.top + g.top, src.bottom - g.bottom, src.bottom};
  const LONG dx[] = {dst.left, dst.left + sl, dst.right - sr, dst.right};
  const LONG dy[] = {dst.top, dst.top + st, dst.bottom - sb, dst.bottom};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const RECT s{sx[col], sy[row], sx[col + 1], sy[row + 1]};
      const RECT d{dx[col], dy[row], dx[col + 1], dy[row + 1]};
      // Empty cells are skipped, such as a zero margin's column or a destination smaller than its
      // corners.
      if (Width(s) > 0 && Height(s) > 0 && Width(d) > 0 && Height(d) > 0) r.DrawImage(image, s, d, alpha);
    }
  }
}

void PaintTree(Element& top, Renderer& renderer, const ResourceStore& resources, const Element* focus) {
  // A fresh painter is made on each call, so nothing carries over between paints.
  ElementPainter(renderer, resources, focus).Paint(top);
}

}  // namespace velamen::skinhost
