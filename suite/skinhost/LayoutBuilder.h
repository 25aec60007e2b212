#pragma once
// Builds element trees from layout documents (our format):
//
//   <window size="960,640" caption="40" background="#FFFFFF">
//     <label id="1160" pos="24,20,400,28" anchor="left|top|right" textstyle="title" text="IDS_TITLE"/>
//     <button id="0x550" pos="920,0,40,40" anchor="top|right" glyph="close"/>
//     <tabstrip id="0x47B" orientation="vertical" itemsize="64,80" itembackground="IDI_TOOLBARITEM_BK">
//       <item text="隐私体检" icon="IDI_TAB_EXAMINE"/>
//     </tabstrip>
//     <list id="7" pos="..."><group id="0" title="..."><row height="56">...</row></group></list>
//   </window>
//
// Every element takes: id (decimal or 0x hex), pos "x,y,w,h" in units
// (absent: fill the parent), anchor (left|top|right|bottom, "all", "none";
// default left|top), text, textstyle, image, visible, disabled, check,
// style (extra bits). Any other attribute is kept for the painter and the
// program (background, border, radius, bgimage, hoverimage, pressedimage,
// disabledimage, frames, glyph, variant, align, color, wrap, clickable,
// autotoggle, cue, link, msgid...). Pure logic: touches no window.

#include <string>

#include "suite/skinhost/Element.h"
#include "suite/skinhost/XmlReader.h"

namespace velamen::skinhost {

struct LayoutRoot {
  int width = 0;   // units: the layout's size, else the default given
  int height = 0;
  int caption = 0; // height of the dragging strip at the top, units
};

// The top element of a layout (a container with the root's attributes) and
// all its descendants; null with error set on a bad layout. A layout without
// a size is built for the default size (the window's, in units).
Element* BuildLayout(const XmlNode& root, int defaultWidth, int defaultHeight, LayoutRoot* info, std::wstring* error);

// The layout's children into an existing element of the given unit size
// (of the layout's own size when it declares one: the anchors then adapt
// the children to the element's size at every layout).
bool BuildLayoutInto(const XmlNode& root, Element& parent, int parentWidth, int parentHeight, std::wstring* error);

}  // namespace velamen::skinhost
