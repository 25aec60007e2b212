/*
 * Tracks the percent, the filled pixels and the shine offset and drives the output's timers: Start
 * resets to 0 and starts creeping, each creep tick or step goes through Update, and SetPercent
 * raises the event and recomputes the fill.
 */
#include "examine/ProgressState.h"

#include <algorithm>

namespace velamen {

namespace {

constexpr int kAlmostDone = 99;

// A 64-bit product: 300 pixels at 45 percent gives 135.
int FilledWidth(int fullWidth, int percent) { return static_cast<int>(static_cast<long long>(fullWidth) * percent / 100); }

}  // namespace

void ProgressState::SetFullWidth(int pixels) {
  fullWidth_ = std::max(pixels, 0);
  filledWidth_ = FilledWidth(fullWidth_, percent_);
}

void ProgressState::StartShineIfBelowFull() {
  if (filledWidth_ >= fullWidth_ || shineRunning_) return;
  shineRunning_ = true;
  output_.StartShineTimer(kShineIntervalMs);
}

void ProgressState::StopCreep() {
  if (!creepRunning_) return;
  creepRunning_ = false;
  output_.StopCreepTimer();
}

void ProgressState::Start(UINT creepIntervalMs) {
  StopCreep();
  percent_ = 0;
  filledWidth_ = 0;
  StartShineIfBelowFull();
  creepRunning_ = true;
  output_.StartCreepTimer(creepIntervalMs);
}

void ProgressState::SetStep(int step) {
  step_ = std::clamp(step, 1, std::max(total_, 1));
  Update();
}

void ProgressState::Update() {
  if (total_ < 1) return;
  // 64-bit: a step count in the millions times 100 overflows 32 bits.
  const long long hi = static_cast<long long>(step_) * 100 / total_;
  // With total 4 and step 2, hi is 50 and lo is 25: from 10 the bar jumps to 25, then creeps a
  // point per tick and holds at 50 until the next step.
  const long long lo = (static_cast<long long>(step_) * 100 - 100) / total_;
  const long long next = std::min(std::max<long long>(percent_ + 1, lo), hi);
  // The last step's hi is 100, so creeping ends at 99 and only an explicit SetPercent(100)
  // completes the bar.
  if (next >= kAlmostDone) {
    StopCreep();
    SetPercent(kAlmostDone);
  } else {
    SetPercent(static_cast<int>(next));
  }
}

void ProgressState::SetPercent(int percent) {
  // Clamped before the comparison: 150 after 100 is no change.
  percent = std::clamp(percent, 0, 100);
  if (percent == percent_) return;
  percent_ = percent;
  output_.RaiseProgress(percent_);
  filledWidth_ = FilledWidth(fullWidth_, percent_);
  StartShineIfBelowFull();
}

void ProgressState::Stop() {
  StopCreep();
  if (shineRunning_) {
    shineRunning_ = false;
    output_.StopShineTimer();
  }
}

void ProgressState::ShineTick() {
  shineOffset_ += output_.Scale(kShineStepUnits);
  const int period = output_.Scale(kShinePeriodUnits);
  if (period > 0) shineOffset_ %= period;
  // Past the filled edge the shine starts over from the left.
  if (shineOffset_ > filledWidth_) shineOffset_ = 0;
  output_.Redraw();
}

}  // namespace velamen
