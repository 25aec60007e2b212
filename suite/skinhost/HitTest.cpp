/*
 * Finds the element under a point by walking the laid-out tree from the top element down, then
 * climbs parents from that element to the nearest clickable one. It also finds a list group by its
 * header rectangle. It reads only shown, visiblePixels and headerPixels, so it gives current
 * answers only after layout has run.
 */
#include "suite/skinhost/HitTest.h"

namespace velamen::skinhost {

namespace {

// Half-open test: a point on the right or bottom edge falls outside, so two touching rectangles
// never both claim it.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool IsClickable(const Element& e) {
  switch (e.kind()) {
    case Kind::kButton:
    case Kind::kCheckBox:
    case Kind::kSwitch:
    case Kind::kLink:
    case Kind::kTabItem:
    case Kind::kEdit:
    case Kind::kList:
      return true;
    default:
      return e.isRow || e.Attribute(L"clickable") == L"1";
  }
}

}  // namespace

Element* HitTest(Element& top, POINT p) {
  if (!top.shown || !Contains(top.visiblePixels, p)) return nullptr;
  const auto& children = top.children();
  // Children are tested from last to first, so where siblings overlap, the later one in the list
  // wins.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Element* hit = HitTest(*it->Get(), p)) return hit;
  }
  return &top;
}

Element* ClickTarget(Element* hit) {
  for (Element* e = hit; e != nullptr; e = e->parent()) {
    if (IsClickable(*e)) return e;
  }
  return nullptr;
}

ListGroup* HeaderAt(Element& list, POINT p) {
  for (ListGroup& group : list.groups()) {
    if (group.hasHeader && Contains(group.headerPixels, p)) return &group;
  }
  return nullptr;
}

}  // namespace velamen::skinhost
