// Custom-drawn control host operations of Element (kind "custom").
#include "suite/skinhost/Element.h"
#include "suite/skinhost/HostWindow.h"

namespace velamen::skinhost {

// Replacing the painter marks the layout dirty, so the host redraws with it.
void __stdcall Element::SetPainter(ICustomPaint* painter) {
  painter_ = ComPtr<ICustomPaint>(painter);
  MarkDirty();
}

// Timers go through the host of the tree's top element. An element outside a hosted tree gets
// FALSE.
BOOL __stdcall Element::StartTimer(UINT timerId, UINT milliseconds) {
  HostWindow* host = Top()->host();
  return host != nullptr && host->StartTimer(this, timerId, milliseconds);
}

void __stdcall Element::StopTimer(UINT timerId) {
  if (HostWindow* host = Top()->host()) host->StopTimer(this, timerId);
}

}  // namespace velamen::skinhost
