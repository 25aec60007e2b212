#pragma once
// The busy mark of a row being fixed: the strip "IDI_LOADING_GREEN" of eight
// steps, each a further 45 degrees, played in a loop. One spinner paints
// every status element that shows it; each such element runs a timer that
// only asks for a repaint, and the step comes from the clock, so the marks
// turn together and no faster for being many.
//
// Owned by the list that uses it, UI thread only; the elements it paints
// must let go of it (SetPainter(null)) before it is destroyed.

#include <windows.h>

#include "common/ComPtr.h"
#include "examine/CustomPainter.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen {

inline constexpr wchar_t kLoadingImage[] = L"IDI_LOADING_GREEN";
inline constexpr int kLoadingSteps = 8;
inline constexpr UINT kLoadingStepMs = 80;

class CLoadingSpinner final : public CCustomPainter {
 public:
  // Shows or stops the mark in a status element (kind "custom").
  void Show(ISkinElement* status, bool working);

  void __stdcall Paint(ISkinCanvas* canvas, const RECT* rect) override;
  void __stdcall OnTimer(UINT timerId) override;
  void __stdcall OnSize(LONG, LONG) override {}

 private:
  // The element whose timer ticked last: repainting it repaints its window.
  ComPtr<ISkinElement> ticking_;
};

}  // namespace velamen
