#pragma once
// Pointer input to element state and events. A real click (press and
// release on the same clickable element) and an automation click both end
// in Activate, so both deliver exactly the same events.

#include <windows.h>

#include <utility>
#include <vector>

#include "common/ComPtr.h"
#include "suite/skinhost/Element.h"

namespace velamen::skinhost {

// Delivers an event raised on source to the sinks of the nearest element,
// from source upward, that has sinks. Returns the last non-zero sink result.
LONG DispatchEvent(Element& source, UINT message, WPARAM wParam, LPARAM lParam);

// WM_COMMAND with the element's id.
LONG FireCommand(Element& source);

// Tab selection as a click does it: changing (vetoable), changed, done.
void SelectTab(Element& strip, LONG index);

// What a click on target does; point (pixels) matters for list headers.
void Activate(Element& target, POINT point);

class EventRouter {
 public:
  // Each returns true when something must be repainted.
  bool MouseMove(Element& top, POINT point);
  bool MouseDown(Element& top, POINT point);
  bool MouseUp(Element& top, POINT point);
  bool MouseLeave();
  // Scrolls the list under the point; false when there is none.
  bool Wheel(Element& top, POINT point, int delta);
  bool DoubleClick(Element& top, POINT point);
  // The element under the pointer acts on clicks (for the cursor and caption dragging).
  Element* hoverTarget() const { return hoverTarget_.Get(); }
  // Forget state held on a subtree about to leave the tree.
  void Forget(Element* subtreeRoot);
  // Elements whose hover state changed since the last call, to be faded.
  std::vector<ComPtr<Element>> TakeHoverChanges() { return std::exchange(hoverChanges_, {}); }

 private:
  void SetHover(Element* hit);

  ComPtr<Element> hover_;        // deepest element under the pointer
  ComPtr<Element> hoverTarget_;  // its click target
  ComPtr<Element> pressed_;
  // A scroll bar thumb being dragged: its list and the grab point's offset in the thumb.
  ComPtr<Element> dragList_;
  int dragGrab_ = 0;
  std::vector<ComPtr<Element>> hoverChanges_;
};

}  // namespace velamen::skinhost
