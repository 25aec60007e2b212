#pragma once
// Places a window's element tree: anchored rectangles in units, tab strip
// items and pages, list groups and rows; then pixels through the DPI scale.
// No window, no drawing; the only call out is a virtual list's source,
// which fills the rows that come on screen.

#include <windows.h>

#include "suite/skinhost/Element.h"

namespace velamen::skinhost {

// Where a placement lands in a parent of the given unit size.
RECT AnchorPlacement(const Element::Placement& placement, int parentWidth, int parentHeight);

void LayoutTree(Element& top, int clientWidthPixels, int clientHeightPixels);

// A list's content stops growing here (units), far beyond any real list,
// so that offsets stay within 32 bits.
inline constexpr long long kMaxContentHeight = 1LL << 30;

// Units a group takes: its header and, when expanded, its rows.
long long GroupHeight(const ListGroup& group);

// Units all the groups of a list take together (at most kMaxContentHeight).
int ContentHeight(Element& list);

// Top (units from the start of the content) and height of a row of an
// expanded virtual group; false when there is no such row.
bool RowTop(Element& list, LONG groupId, UINT index, long long* top, int* height);

// The scroll bar thumb of a laid-out list (pixels); false when the rows fit.
bool ScrollThumb(const Element& list, RECT* thumb);

// The scroll offset (units) that puts the thumb's top at thumbTop (pixels).
int ScrollOffsetForThumb(const Element& list, int thumbTop);

}  // namespace velamen::skinhost
