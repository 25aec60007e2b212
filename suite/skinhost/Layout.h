#pragma once
// Places a window's element tree: anchored rectangles in units, tab strip
// items and pages, list groups and rows; then pixels through the DPI scale.
// Pure logic: no window, no drawing.

#include <windows.h>

#include "suite/skinhost/Element.h"

namespace velamen::skinhost {

// Where a placement lands in a parent of the given unit size.
RECT AnchorPlacement(const Element::Placement& placement, int parentWidth, int parentHeight);

void LayoutTree(Element& top, int clientWidthPixels, int clientHeightPixels);

// The scroll bar thumb of a laid-out list (pixels); false when the rows fit.
bool ScrollThumb(const Element& list, RECT* thumb);

// The scroll offset (units) that puts the thumb's top at thumbTop (pixels).
int ScrollOffsetForThumb(const Element& list, int thumbTop);

}  // namespace velamen::skinhost
