/*
 * Binds a ProgressState to one custom UI element: attaching makes the control the element's
 * painter, the two timer ids feed the state's shine and creep ticks, and the state calls back
 * through the private output methods to start timers, raise the percent event and invalidate.
 * Painting draws the track, then the foreground clipped to the filled width with a five-slice
 * shine band.
 */
#include "examine/ProgressControl.h"

#include <algorithm>
#include <iterator>

namespace velamen {

namespace {

constexpr UINT kShineTimerId = 1;
constexpr UINT kCreepTimerId = 2;
// The shine: a soft white band, brightest in its middle.
constexpr int kShineWidthUnits = 48;
constexpr DWORD kShineColors[] = {0x20FFFFFF, 0x40FFFFFF, 0x60FFFFFF, 0x40FFFFFF, 0x20FFFFFF};

}  // namespace

// The element lets go of this painter before the control's memory goes.
CProgressControl::~CProgressControl() { Detach(); }

bool CProgressControl::Attach(ISkinElement* element) {
  // Any earlier element is let go first, so only one element holds this painter.
  Detach();
  ComPtr<ICustomHost> host;
  if (element == nullptr || FAILED(element->QueryInterface(IID_ICustomHost, host.PutVoid()))) return false;
  element_ = ComPtr<ISkinElement>(element);
  host_ = std::move(host);
  host_->SetPainter(this);
  RECT pixels{};
  element_->GetClientRect(&pixels);
  // The state's width starts from the element's client width; OnSize keeps it current.
  state_.SetFullWidth(pixels.right - pixels.left);
  return true;
}

void CProgressControl::Detach() {
  if (!host_) return;
  // Stopped while host_ is still held, because the state stops its timers through host_.
  state_.Stop();
  host_->SetPainter(nullptr);
  host_.Reset();
  element_.Reset();
}

void CProgressControl::Stop(bool show) {
  state_.Stop();
  if (element_) element_->ModifyStyle(show ? kSkinStyleVisible : 0, show ? 0 : kSkinStyleVisible);
}

void __stdcall CProgressControl::Paint(ISkinCanvas* canvas, const RECT* rect) {
  if (canvas == nullptr || rect == nullptr) return;
  canvas->DrawImage(kProgressBackgroundImage, rect, 255);
  // The state's width can lag a resize, so the fill never passes the rect.
  const int filled = std::min<int>(state_.filledWidth(), rect->right - rect->left);
  if (filled <= 0) return;
  const RECT fill{rect->left, rect->top, rect->left + filled, rect->bottom};
  canvas->PushClip(&fill);
  // Drawn at full width and clipped, so the bar's rounded end shows only at 100.
  canvas->DrawImage(kProgressForegroundImage, rect, 255);
  // 48 units split over five slices: 9 pixels each at 1:1 scale, never under 1.
  const int band = std::max<int>(Scale(kShineWidthUnits) / static_cast<int>(std::size(kShineColors)), 1);
  // The band ends at shineOffset from the bar's left edge; the clip keeps it inside the fill.
  int left = rect->left + state_.shineOffset() - band * static_cast<int>(std::size(kShineColors));
  for (const DWORD color : kShineColors) {
    const RECT slice{left, rect->top, left + band, rect->bottom};
    canvas->FillRect(&slice, color, 0);
    left += band;
  }
  canvas->PopClip();
}

void __stdcall CProgressControl::OnTimer(UINT timerId) {
  if (timerId == kShineTimerId) state_.ShineTick();
  else if (timerId == kCreepTimerId) state_.Update();
}

void __stdcall CProgressControl::OnSize(LONG widthPixels, LONG) {
  if (widthPixels != state_.fullWidth()) state_.SetFullWidth(widthPixels);
}

void CProgressControl::StartShineTimer(UINT milliseconds) {
  if (host_) host_->StartTimer(kShineTimerId, milliseconds);
}

void CProgressControl::StopShineTimer() {
  if (host_) host_->StopTimer(kShineTimerId);
}

void CProgressControl::StartCreepTimer(UINT milliseconds) {
  if (host_) host_->StartTimer(kCreepTimerId, milliseconds);
}

void CProgressControl::StopCreepTimer() {
  if (host_) host_->StopTimer(kCreepTimerId);
}

void CProgressControl::RaiseProgress(int percent) {
  if (!element_) return;
  element_->Invalidate();
  element_->RaiseEvent(kProgressEvent, static_cast<WPARAM>(percent), 0);
}

void CProgressControl::Redraw() {
  if (element_) element_->Invalidate();
}

}  // namespace velamen
