/*
 * Paints an eight-frame strip as a spinning mark in each status element it is shown in; the frame
 * comes from the tick count, and each timer tick only invalidates the element shown last.
 */
#include "examine/LoadingSpinner.h"

#include <algorithm>

namespace velamen {

namespace {

constexpr UINT kTickTimerId = 1;
constexpr int kMarkUnits = 20;

// At 1000 ms, 1000 / 80 = 12, and 12 % 8 gives frame 4.
int LoadingStepAt(ULONGLONG milliseconds) { return static_cast<int>((milliseconds / kLoadingStepMs) % kLoadingSteps); }

}  // namespace

void CLoadingSpinner::Show(ISkinElement* status, bool working) {
  ComPtr<ICustomHost> host;
  // An element that is not a custom host is left as it is.
  if (status == nullptr || FAILED(status->QueryInterface(IID_ICustomHost, host.PutVoid()))) return;
  status->ModifyStyle(working ? kSkinStyleVisible : 0, working ? 0 : kSkinStyleVisible);
  if (working) {
    host->SetPainter(this);
    host->StartTimer(kTickTimerId, kLoadingStepMs);
    ticking_ = ComPtr<ISkinElement>(status);
  } else {
    host->StopTimer(kTickTimerId);
    host->SetPainter(nullptr);
    // Forgets the element only if it is the one ticks repaint, so stopping a different element
    // keeps that one.
    if (ticking_.Get() == status) ticking_.Reset();
  }
}

void __stdcall CLoadingSpinner::Paint(ISkinCanvas* canvas, const RECT* rect) {
  if (canvas == nullptr || rect == nullptr) return;
  const int size = std::min<int>({canvas->Scale(kMarkUnits), rect->right - rect->left, rect->bottom - rect->top});
  const int left = rect->left + (rect->right - rect->left - size) / 2;
  const int top = rect->top + (rect->bottom - rect->top - size) / 2;
  const RECT mark{left, top, left + size, top + size};
  // The whole strip, shifted so that the current step falls on the mark.
  const int step = LoadingStepAt(::GetTickCount64());
  // With size 20 at frame 3 the strip spans left - 60 to left + 100, putting its fourth frame on
  // the mark; the clip hides the rest.
  const RECT strip{left - step * size, top, left + (kLoadingSteps - step) * size, top + size};
  canvas->PushClip(&mark);
  canvas->DrawImage(kLoadingImage, &strip, 255);
  canvas->PopClip();
}

void __stdcall CLoadingSpinner::OnTimer(UINT) {
  if (ticking_) ticking_->Invalidate();
}

}  // namespace velamen
