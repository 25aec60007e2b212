/*
 * Turns pointer input into element state and events. The router holds references to the hovered
 * element, its click target, the pressed element and a list whose thumb is being dragged. A click
 * activates only when the release lands on the same target as the press. Activate decides per kind
 * what a click does, and every event leaves through DispatchEvent. Forget must run before a
 * subtree leaves the tree, so no stale reference outlives it.
 */
#include "suite/skinhost/EventRouter.h"

#include "suite/skinhost/HitTest.h"
#include "suite/skinhost/Layout.h"

namespace velamen::skinhost {

namespace {

// Units scrolled per wheel step of WHEEL_DELTA (120): a delta of -240, two notches toward the
// user, raises the offset by 96 units.
constexpr int kWheelStepUnits = 48;

// A null e gives false; e equal to ancestor gives true.
bool IsWithin(const Element* e, const Element* ancestor) {
  for (; e != nullptr; e = e->parent()) {
    if (e == ancestor) return true;
  }
  return false;
}

// The SkinNotify record lives on this stack frame, so sinks may use it only during the call;
// wParam carries the sender's id.
LONG Notify(Element& from, LONG item, LONG code, LONG group, Element* target) {
  SkinNotify record{static_cast<ISkinElement*>(&from), item, code, group, target};
  return DispatchEvent(from, WM_NOTIFY, static_cast<WPARAM>(from.GetId()), reinterpret_cast<LPARAM>(&record));
}

// Counts tab items only, so a page child sitting between tabs does not shift the index; -1 when
// item is not a tab of strip.
LONG TabIndexOf(Element& strip, Element& item) {
  LONG index = 0;
  for (const auto& child : strip.children()) {
    if (child->kind() != Kind::kTabItem) continue;
    if (child.Get() == &item) return index;
    ++index;
  }
  return -1;
}

// The notification goes out from the list. A pooled row reports the group and index it is bound
// to, and a spare (boundIndex -1) reports nothing. A real row reports its position within its
// group.
void ClickRow(Element& row, UINT code) {
  Element* list = row.parent();
  size_t index = 0;
  if (list == nullptr) return;
  if (row.isVirtualRow) {
    if (row.boundIndex >= 0) Notify(*list, row.boundIndex, static_cast<LONG>(code), row.boundGroup, &row);
    return;
  }
  if (ListGroup* group = list->GroupOfRow(&row, &index)) {
    Notify(*list, static_cast<LONG>(index), static_cast<LONG>(code), group->id, &row);
  }
}

}  // namespace

// Only the first element upward that has sinks hears the event; elements above it are never
// reached, even when every sink returns 0. Sinks() returns a vector by value, so connecting or
// disconnecting during delivery does not disturb the loop.
LONG DispatchEvent(Element& source, UINT message, WPARAM wParam, LPARAM lParam) {
  ComPtr<Element> hold(&source);  // a sink may remove the source from its tree
  for (Element* e = &source; e != nullptr; e = e->parent()) {
    if (!e->HasSinks()) continue;
    LONG result = 0;
    for (const auto& sink : e->Sinks()) {
      const LONG r = sink->OnSiteEvent(message, wParam, lParam, static_cast<ISkinElement*>(&source));
      if (r != 0) result = r;
    }
    return result;
  }
  return 0;
}

LONG FireCommand(Element& source) {
  // Only the id's low 16 bits reach wParam: id 0x12345 is sent as 0x2345.
  return DispatchEvent(source, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(source.GetId())), 0);
}

// An index of -1 or past the last item fails GetItem and nothing is sent. A non-zero reply to
// changing vetoes the change. Reselecting the current tab skips changing and changed but still
// sends done.
void SelectTab(Element& strip, LONG index) {
  ComPtr<Element> hold(&strip);
  ComPtr<ISkinElement> item;
  if (FAILED(strip.GetItem(static_cast<UINT>(index), item.Put()))) return;
  if (index != strip.GetSelected()) {
    if (Notify(strip, index, kTabSelChanging, 0, Element::From(item.Get())) != 0) return;
    strip.SetSelected(index);
    Notify(strip, index, kTabSelChanged, 0, Element::From(item.Get()));
  }
  Notify(strip, index, kTabSelDone, 0, Element::From(item.Get()));
}

void Activate(Element& target, POINT point) {
  // A disabled element, or one with a disabled ancestor, does nothing.
  if (!target.EffectivelyEnabled()) return;
  ComPtr<Element> hold(&target);
  switch (target.kind()) {
    case Kind::kCheckBox:
      target.SetCheck(target.GetCheck() == kChecked ? kUnchecked : kChecked);
      FireCommand(target);
      break;
    case Kind::kSwitch:
      // Without autotoggle "1" the switch keeps its state and a sink decides, but the command is
      // still sent.
      if (target.Attribute(L"autotoggle") == L"1") target.SetCheck(target.GetCheck() == kChecked ? kUnchecked : kChecked);
      FireCommand(target);
      break;
    case Kind::kTabItem:
      if (Element* strip = target.parent(); strip != nullptr && strip->kind() == Kind::kTabStrip) {
        SelectTab(*strip, TabIndexOf(*strip, target));
      }
      break;
    case Kind::kList:
      // Only a click on a group header does anything. The notification's group argument carries
      // the new state: 1 expanded, 0 collapsed.
      if (ListGroup* group = HeaderAt(target, point)) {
        const LONG id = group->id;
        const bool expanded = !group->expanded;
        target.ExpandGroup(id, expanded);
        Notify(target, id, kListGroupToggled, expanded ? 1 : 0, nullptr);
      }
      break;
    case Kind::kEdit:
      target.Focus();
      break;
    default:
      if (target.isRow) {
        ClickRow(target, static_cast<UINT>(kListRowClick));
      } else {
        FireCommand(target);
      }
      break;
  }
}

// Clears hover up the old chain, then sets it up the new one. An ancestor on both chains flips off
// and back on: it ends hovered, its hoverLevel is unchanged, and it is queued twice.
void EventRouter::SetHover(Element* hit) {
  if (hit == hover_.Get()) return;
  auto change = [&](Element* e, bool hover) {
    if (e->hover == hover) return;
    e->hover = hover;
    // A fade-in that stood at 0.3 becomes a fade-out starting at 0.7.
    e->hoverLevel = 1.0 - e->hoverLevel;  // a fade reverses from where it stands
    hoverChanges_.emplace_back(e);
  };
  for (Element* e = hover_.Get(); e != nullptr; e = e->parent()) change(e, false);
  hover_ = ComPtr<Element>(hit);
  for (Element* e = hit; e != nullptr; e = e->parent()) change(e, true);
  Element* target = ClickTarget(hit);
  // A disabled click target leaves hoverTarget_ null, so it can be neither pressed nor shown as
  // clickable.
  hoverTarget_ = ComPtr<Element>(target != nullptr && target->EffectivelyEnabled() ? target : nullptr);
}

bool EventRouter::MouseMove(Element& top, POINT point) {
  // While a thumb is dragged, hover is frozen and the pointer maps straight to a scroll offset.
  if (dragList_) {
    dragList_->ScrollTo(ScrollOffsetForThumb(*dragList_.Get(), point.y - dragGrab_));
    return true;
  }
  Element* before = hover_.Get();
  SetHover(HitTest(top, point));
  return before != hover_.Get();
}

bool EventRouter::MouseDown(Element& top, POINT point) {
  SetHover(HitTest(top, point));
  for (Element* e = hover_.Get(); e != nullptr; e = e->parent()) {
    RECT thumb{};
    // The search goes from the deepest hovered element upward, so the innermost list whose thumb
    // is under the point wins. Grabbing 10 pixels below the thumb's top sets dragGrab_ to 10, and
    // the thumb then follows point.y - 10.
    if (e->kind() != Kind::kList || !ScrollThumb(*e, &thumb)) continue;
    const RECT grip{thumb.left - 3, thumb.top, thumb.right + 3, thumb.bottom};  // a little wider than drawn
    if (point.x >= grip.left && point.x < grip.right && point.y >= grip.top && point.y < grip.bottom) {
      dragList_ = ComPtr<Element>(e);
      dragGrab_ = point.y - thumb.top;
      return true;
    }
  }
  Element* target = hoverTarget_.Get();
  if (target == nullptr) return false;
  pressed_ = ComPtr<Element>(target);
  target->pressed = true;
  return true;
}

bool EventRouter::MouseUp(Element& top, POINT point) {
  if (dragList_) {
    dragList_ = nullptr;
    return true;
  }
  // Activation needs the release target to equal the press target, so releasing elsewhere cancels
  // the click.
  ComPtr<Element> pressed = std::move(pressed_);
  pressed_ = nullptr;
  if (!pressed) return false;
  pressed->pressed = false;
  SetHover(HitTest(top, point));
  if (hoverTarget_.Get() == pressed.Get()) Activate(*pressed.Get(), point);
  return true;
}

bool EventRouter::MouseLeave() {
  if (dragList_) return false;  // the drag holds the capture and goes on
  const bool had = hover_ || pressed_;
  SetHover(nullptr);
  if (pressed_) pressed_->pressed = false;
  pressed_ = nullptr;
  return had;
}

bool EventRouter::Wheel(Element& top, POINT point, int delta) {
  for (Element* e = HitTest(top, point); e != nullptr; e = e->parent()) {
    // Only a list whose content is taller than its own height can scroll; the nearest such list
    // above the hit takes the wheel.
    if (e->kind() != Kind::kList || e->contentHeight <= e->units.bottom - e->units.top) continue;
    e->ScrollTo(e->GetScrollOffset() - delta * kWheelStepUnits / WHEEL_DELTA);
    return true;
  }
  return false;
}

bool EventRouter::DoubleClick(Element& top, POINT point) {
  // The second press of a double click: it still makes a click on release.
  const bool changed = MouseDown(top, point);
  // A row's double-click notification is sent here, on the second press, ahead of the ordinary
  // click its release makes.
  if (pressed_ && pressed_->isRow) ClickRow(*pressed_.Get(), static_cast<UINT>(kListRowDoubleClick));
  return changed;
}

void EventRouter::Forget(Element* subtreeRoot) {
  if (IsWithin(hover_.Get(), subtreeRoot)) SetHover(nullptr);
  if (IsWithin(pressed_.Get(), subtreeRoot)) pressed_ = nullptr;
  if (IsWithin(dragList_.Get(), subtreeRoot)) dragList_ = nullptr;
}

}  // namespace velamen::skinhost
