#pragma once
// The progress bar of the scanning pages: a custom-drawn element of the UI
// host (kind "custom") showing the track "IDI_PROGRESS_BG", the fill
// "IDI_PROGRESS_FOREGROUND" up to the percent and a shine running over the
// fill. Its arithmetic is ProgressState's; this class binds it to the
// element's timers, events and painting.
//
// Owned by its page, UI thread only. The element holds the control as its
// painter until the control is destroyed or attached elsewhere.

#include <windows.h>

#include "common/ComPtr.h"
#include "examine/CustomPainter.h"
#include "examine/ProgressState.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen {

inline constexpr wchar_t kProgressBackgroundImage[] = L"IDI_PROGRESS_BG";
inline constexpr wchar_t kProgressForegroundImage[] = L"IDI_PROGRESS_FOREGROUND";
inline constexpr wchar_t kProgressEvent[] = L"OnProgress";

class CProgressControl final : public CCustomPainter, private IProgressOutput {
 public:
  // scale: the UI host's "scale" export; null scales 1:1.
  explicit CProgressControl(ScaleFunction scale) : scale_(scale), state_(*this) {}
  ~CProgressControl();
  CProgressControl(const CProgressControl&) = delete;
  CProgressControl& operator=(const CProgressControl&) = delete;

  // Draws into `element` (kind "custom") and raises its events there. False
  // when the element is not a custom host.
  bool Attach(ISkinElement* element);

  void SetTotal(int total) { state_.SetTotal(total); }
  int GetTotal() const { return state_.total(); }
  void Start(UINT creepIntervalMs) { state_.Start(creepIntervalMs); }
  void SetStep(int step) { state_.SetStep(step); }
  void SetPercent(int percent) { state_.SetPercent(percent); }
  int GetPercent() const { return state_.percent(); }
  // Ends both timers and shows or hides the bar.
  void Stop(bool show);

  // ICustomPaint
  void __stdcall Paint(ISkinCanvas* canvas, const RECT* rect) override;
  void __stdcall OnTimer(UINT timerId) override;
  void __stdcall OnSize(LONG widthPixels, LONG heightPixels) override;

 private:
  // IProgressOutput
  void StartShineTimer(UINT milliseconds) override;
  void StopShineTimer() override;
  void StartCreepTimer(UINT milliseconds) override;
  void StopCreepTimer() override;
  void RaiseProgress(int percent) override;
  void Redraw() override;
  int Scale(int units) override { return scale_ != nullptr ? scale_(units) : units; }

  void Detach();

  ScaleFunction scale_;
  ProgressState state_;
  ComPtr<ISkinElement> element_;
  ComPtr<ICustomHost> host_;
};

}  // namespace velamen
