#pragma once
// The arithmetic of the scan progress bar, apart from its timers and its
// element: the bar creeps one point per creep tick inside the share of the
// step at work, jumps to the lower bound of a new step, and stops creeping
// at 99 until the run's end sets 100. A shine runs over the filled part.
//
// It tells its output when to start or stop a timer, when the percent
// changed and when to redraw; the output never calls back into it. UI
// thread only.

#include <windows.h>

namespace velamen {

inline constexpr UINT kShineIntervalMs = 40;
inline constexpr int kShineStepUnits = 3;
inline constexpr int kShinePeriodUnits = 800;

class IProgressOutput {
 public:
  virtual void StartShineTimer(UINT milliseconds) = 0;
  virtual void StopShineTimer() = 0;
  virtual void StartCreepTimer(UINT milliseconds) = 0;
  virtual void StopCreepTimer() = 0;
  // The percent changed (the host event "OnProgress").
  virtual void RaiseProgress(int percent) = 0;
  virtual void Redraw() = 0;
  // Pixels for units at the screen's DPI.
  virtual int Scale(int units) = 0;

 protected:
  ~IProgressOutput() = default;
};

class ProgressState {
 public:
  explicit ProgressState(IProgressOutput& output) : output_(output) {}

  // Steps of the run; below 1 there are none and steps leave the percent alone.
  void SetTotal(int total) { total_ = total; }
  int total() const { return total_; }
  // Width of the bar in pixels (from layout).
  void SetFullWidth(int pixels);

  void Start(UINT creepIntervalMs);
  void SetStep(int step);
  // One creep tick: a point further, within the current step's share.
  void Update();
  void SetPercent(int percent);
  // Both timers end.
  void Stop();
  void ShineTick();

  int percent() const { return percent_; }
  int step() const { return step_; }
  int fullWidth() const { return fullWidth_; }
  int filledWidth() const { return filledWidth_; }
  int shineOffset() const { return shineOffset_; }
  bool creepRunning() const { return creepRunning_; }
  bool shineRunning() const { return shineRunning_; }

 private:
  void StartShineIfBelowFull();
  void StopCreep();

  IProgressOutput& output_;
  int total_ = 0;
  int step_ = 0;
  int percent_ = 0;
  int fullWidth_ = 0;
  int filledWidth_ = 0;
  int shineOffset_ = 0;
  bool shineRunning_ = false;
  bool creepRunning_ = false;
};

}  // namespace velamen
