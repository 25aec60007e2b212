#pragma once
// Which element lies under a point of the window, after layout.

#include <windows.h>

#include "suite/skinhost/Element.h"

namespace velamen::skinhost {

// The deepest shown element whose visible rectangle holds the point, or null.
Element* HitTest(Element& top, POINT pixels);

// The element a click at that element acts on: the nearest clickable kind
// (button, check box, switch, link, tab item, edit, list row or list, or any
// element with clickable="1"), or null.
Element* ClickTarget(Element* hit);

// The list group whose header holds the point, or null.
ListGroup* HeaderAt(Element& list, POINT pixels);

}  // namespace velamen::skinhost
