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

}  // namespace velamen::skinhost
