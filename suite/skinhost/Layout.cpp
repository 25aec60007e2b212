/*
 * Computes, from the top element down, each element's rectangle in units and in pixels, whether it
 * is shown, and the part of it visible within its ancestors' clip. LayoutTree starts from the
 * client area, and LayoutElement dispatches on kind to anchored children, tab strips or lists.
 * Lists stack headers and rows from the scroll offset and realise, through RealizeRows, only the
 * virtual rows that meet the viewport. Spare virtual rows are parked hidden. Content heights, a
 * row's offset and the scroll thumb together with its inverse are derived the same way.
 */
#include "suite/skinhost/Layout.h"

#include <algorithm>
#include <vector>

#include "suite/skinhost/Dpi.h"

namespace velamen::skinhost {

namespace {

RECT Offset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

RECT ToPixels(const RECT& u) {
  // Each edge is scaled separately, so rectangles that touch in units also touch in pixels.
  return RECT{ScaleUnits(u.left), ScaleUnits(u.top), ScaleUnits(u.right), ScaleUnits(u.bottom)};
}

// A rectangle of the list's width, top units below the list's top (absolute units).
RECT OffsetUnits(const Element& list, long long top, int height, int width) {
  // The top is negative for rows scrolled above the list. The sum is done in 64 bits and then
  // narrowed.
  const LONG y = static_cast<LONG>(list.units.top + top);
  return RECT{list.units.left, y, list.units.left + width, y + height};
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // A disjoint or empty overlap becomes the all-zero rectangle, which every test treats as empty.
  if (r.right <= r.left || r.bottom <= r.top) return RECT{};
  return r;
}

// One axis: start and length, given the anchors of its two edges.
void AnchorAxis(bool nearEdge, bool farEdge, int delta, long* start, long* length) {
  // Example, with the parent grown by 40: both edges anchored adds 40 to the length; the far edge
  // only moves the start by 40; neither anchored moves it by 20; the near edge only leaves it
  // unchanged.
  if (nearEdge && farEdge) *length = std::max(0L, *length + delta);
  else if (farEdge) *start += delta;
  else if (!nearEdge) *start += delta / 2;
}

void LayoutElement(Element& e, const RECT& unitRect, const RECT& parentClip, bool parentShown);

void LayoutChildrenAnchored(Element& e) {
  const int width = e.units.right - e.units.left;
  const int height = e.units.bottom - e.units.top;
  for (const auto& child : e.children()) {
    // Rows and pages are placed by LayoutList and LayoutTabStrip instead.
    if (child->isPage || child->isRow) continue;  // placed by their tab strip or list
    LayoutElement(*child.Get(), Offset(AnchorPlacement(child->placement(), width, height), e.units.left, e.units.top),
                  e.visiblePixels, e.shown);
  }
}

void LayoutTabStrip(Element& strip) {
  const int width = strip.units.right - strip.units.left;
  const int height = strip.units.bottom - strip.units.top;
  int index = 0;
  for (const auto& child : strip.children()) {
    if (child->kind() != Kind::kTabItem || !child->visible()) continue;
    // Only visible items take a slot. Example: with itemWidth 80, the third visible item starts at
    // x 160.
    const int x = strip.verticalTabs ? 0 : index * strip.itemWidth;
    const int y = strip.verticalTabs ? index * strip.itemHeight : 0;
    LayoutElement(*child.Get(), Offset(RECT{x, y, x + strip.itemWidth, y + strip.itemHeight}, strip.units.left, strip.units.top),
                  strip.visiblePixels, strip.shown);
    ++index;
  }
  // Every page gets the same area, beside vertical tabs or below horizontal ones.
  const RECT pageArea = strip.verticalTabs ? RECT{strip.itemWidth, 0, width, height} : RECT{0, strip.itemHeight, width, height};
  for (const auto& child : strip.children()) {
    if (child->isPage) {
      LayoutElement(*child.Get(), Offset(pageArea, strip.units.left, strip.units.top), strip.visiblePixels, strip.shown);
    }
  }
  for (const auto& child : strip.children()) {
    if (child->kind() != Kind::kTabItem && !child->isPage) {
      LayoutElement(*child.Get(), Offset(AnchorPlacement(child->placement(), width, height), strip.units.left, strip.units.top),
                    strip.visiblePixels, strip.shown);
    }
  }
}

// Rows [first, last) of a virtual group whose top lies at y (units from the
// top of the list's viewport) that meet the viewport.
void ShownRows(const ListGroup& group, long long y, int viewport, UINT* first, UINT* last) {
  const long long height = group.virtualHeight;
  const long long count = group.virtualCount;
  // Example: height 20, y −50, viewport 100 gives begin 2 and end (100 + 50 + 19) / 20 = 8. Rows 2
  // to 7 are returned; row 7 spans 90 to 110.
  const long long begin = y >= 0 ? 0 : -y / height;
  const long long end = viewport > y ? (viewport - y + height - 1) / height : 0;
  *first = static_cast<UINT>(std::min(begin, count));
  *last = static_cast<UINT>(std::clamp(end, begin, count));
}

void LayoutList(Element& list) {
  const int width = list.units.right - list.units.left;
  const int viewport = list.units.bottom - list.units.top;
  list.contentHeight = ContentHeight(list);
  // The content height is set before clamping, so a list that shrank does not keep an offset past
  // its end.
  list.ClampScroll();
  long long y = -list.GetScrollOffset();
  std::vector<RowSlot> slots;
  for (ListGroup& group : list.groups()) {
    group.headerPixels = RECT{};
    if (group.hasHeader) {
      const RECT header = OffsetUnits(list, y, kListHeaderHeight, width);
      // Left empty while the list is hidden, so HeaderAt finds nothing.
      if (list.shown) group.headerPixels = Intersect(ToPixels(header), list.visiblePixels);
      y += kListHeaderHeight;
    }
    if (group.isVirtual) {
      // A collapsed virtual group adds neither rows nor height, matching GroupHeight.
      if (!group.expanded) continue;
      UINT first = 0, last = 0;
      if (list.shown) ShownRows(group, y, viewport, &first, &last);
      for (UINT index = first; index < last; ++index) {
        slots.push_back(RowSlot{group.id, index, OffsetUnits(list, y + static_cast<long long>(index) * group.virtualHeight,
                                                             group.virtualHeight, width)});
      }
      y += static_cast<long long>(group.virtualCount) * group.virtualHeight;
      continue;
    }
    for (Element* row : group.rows) {
      // Rows that are collapsed or invisible are laid out with zero height and are not shown.
      const int rowHeight = group.expanded && row->visible() ? row->placement().height : 0;
      LayoutElement(*row, OffsetUnits(list, y, rowHeight, width), list.visiblePixels, list.shown && group.expanded);
      y += rowHeight;
    }
  }
  const std::vector<ComPtr<Element>> placed = list.RealizeRows(slots);
  for (size_t i = 0; i < placed.size(); ++i) {
    // placed[i] is paired with slots[i]. Only rows whose parent is this list are placed.
    if (placed[i]->parent() == &list) LayoutElement(*placed[i].Get(), slots[i].units, list.visiblePixels, true);
  }
  for (const auto& child : list.children()) {
    // A spare row gets empty rectangles and is not shown.
    if (child->isVirtualRow && child->boundIndex < 0) LayoutElement(*child.Get(), RECT{}, RECT{}, false);  // a spare
  }
  // Any other children are anchored over the list after its rows.
  LayoutChildrenAnchored(list);
}

void LayoutElement(Element& e, const RECT& unitRect, const RECT& parentClip, bool parentShown) {
  e.units = unitRect;
  e.pixels = ToPixels(unitRect);
  // An element is shown only if its parent is shown, so hiding any ancestor hides the whole
  // subtree.
  e.shown = parentShown && e.visible();
  e.visiblePixels = e.shown ? Intersect(e.pixels, parentClip) : RECT{};
  if (e.shown && e.painter() != nullptr) {
    // Called on every pass while shown, even when the size did not change.
    e.painter()->OnSize(e.pixels.right - e.pixels.left, e.pixels.bottom - e.pixels.top);
  }
  switch (e.kind()) {
    case Kind::kTabStrip:
      LayoutTabStrip(e);
      break;
    case Kind::kList:
      LayoutList(e);
      break;
    default:
      LayoutChildrenAnchored(e);
      break;
  }
}

}  // namespace

RECT AnchorPlacement(const Element::Placement& p, int parentWidth, int parentHeight) {
  if (p.fill) return RECT{0, 0, parentWidth, parentHeight};
  long x = p.x, y = p.y, width = p.width, height = p.height;
  // dx is how far the parent differs from its reference size. Example: refWidth 300 in a parent
  // 400 wide gives dx 100; a reference of 0 gives no shift.
  const int dx = p.refWidth > 0 ? parentWidth - p.refWidth : 0;
  const int dy = p.refHeight > 0 ? parentHeight - p.refHeight : 0;
  AnchorAxis(p.anchors & kAnchorLeft, p.anchors & kAnchorRight, dx, &x, &width);
  AnchorAxis(p.anchors & kAnchorTop, p.anchors & kAnchorBottom, dy, &y, &height);
  return RECT{x, y, x + width, y + height};
}

long long GroupHeight(const ListGroup& group) {
  long long height = group.hasHeader ? kListHeaderHeight : 0;
  if (!group.expanded) return height;
  if (group.isVirtual) return height + static_cast<long long>(group.virtualCount) * group.virtualHeight;
  for (const Element* row : group.rows) {
    if (row->visible()) height += row->placement().height;
  }
  return height;
}

int ContentHeight(Element& list) {
  long long y = 0;
  for (const ListGroup& group : list.groups()) y += GroupHeight(group);
  // Capped at kMaxContentHeight so the total fits an int.
  return static_cast<int>(std::min<long long>(y, kMaxContentHeight));
}

bool RowTop(Element& list, LONG groupId, UINT index, long long* top, int* height) {
  long long y = 0;
  for (const ListGroup& group : list.groups()) {
    if (group.id != groupId) {
      y += GroupHeight(group);
      continue;
    }
    // Only expanded virtual groups answer. The top is measured from the start of the content,
    // ignoring the scroll offset.
    if (!group.isVirtual || !group.expanded || index >= group.virtualCount) return false;
    *top = y + (group.hasHeader ? kListHeaderHeight : 0) + static_cast<long long>(index) * group.virtualHeight;
    *height = group.virtualHeight;
    return true;
  }
  return false;
}

void LayoutTree(Element& top, int clientWidthPixels, int clientHeightPixels) {
  // Units come from the client pixels; the clip stays in pixels.
  const RECT units{0, 0, UnscalePixels(clientWidthPixels), UnscalePixels(clientHeightPixels)};
  LayoutElement(top, units, RECT{0, 0, clientWidthPixels, clientHeightPixels}, true);
}

}  // namespace velamen::skinhost

namespace velamen::skinhost {

namespace {
constexpr int kThumbMinimum = 24;  // units
constexpr int kThumbWidth = 5;
constexpr int kThumbMargin = 3;
}  // namespace

bool ScrollThumb(const Element& list, RECT* thumb) {
  const int viewport = list.units.bottom - list.units.top;
  // No thumb when the content fits or the list has no height.
  if (list.contentHeight <= viewport || viewport <= 0) return false;
  const int track = list.pixels.bottom - list.pixels.top;
  // 64-bit: a long list's offsets times the track overflow 32 bits.
  const int height = std::max<int>(ScaleUnits(kThumbMinimum), static_cast<long long>(track) * viewport / list.contentHeight);
  // Example: offset 150 out of 300 with a travel of 150 px puts the thumb 75 px below the top.
  const int top = list.pixels.top + static_cast<int>(static_cast<long long>(track - height) * list.scrollOffset() /
                                                     (list.contentHeight - viewport));
  const int right = list.pixels.right - ScaleUnits(kThumbMargin);
  *thumb = RECT{right - ScaleUnits(kThumbWidth), top, right, top + height};
  return true;
}

int ScrollOffsetForThumb(const Element& list, int thumbTop) {
  RECT thumb{};
  if (!ScrollThumb(list, &thumb)) return 0;
  const int viewport = list.units.bottom - list.units.top;
  const int travel = (list.pixels.bottom - list.pixels.top) - (thumb.bottom - thumb.top);
  if (travel <= 0) return 0;
  // The inverse of ScrollThumb, with the result clamped into [0, content height − viewport].
  const long long offset = static_cast<long long>(thumbTop - list.pixels.top) * (list.contentHeight - viewport) / travel;
  return static_cast<int>(std::clamp<long long>(offset, 0, list.contentHeight - viewport));
}

}  // namespace velamen::skinhost
