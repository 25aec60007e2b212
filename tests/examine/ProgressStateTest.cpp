// The progress bar's arithmetic, driven through scripts of page calls and
// timer ticks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "examine/ProgressState.h"

namespace velamen {
namespace {

// Records what the state machine asks of its timers and element.
class RecordingOutput final : public IProgressOutput {
 public:
  void StartShineTimer(UINT milliseconds) override { calls.push_back(L"shine " + std::to_wstring(milliseconds)); }
  void StopShineTimer() override { calls.push_back(L"shine off"); }
  void StartCreepTimer(UINT milliseconds) override { calls.push_back(L"creep " + std::to_wstring(milliseconds)); }
  void StopCreepTimer() override { calls.push_back(L"creep off"); }
  void RaiseProgress(int percent) override { events.push_back(percent); }
  void Redraw() override { ++redraws; }
  int Scale(int units) override { return units * scaleFactor; }

  std::vector<std::wstring> calls;
  std::vector<int> events;
  int redraws = 0;
  int scaleFactor = 1;
};

struct Op {
  enum Kind { kStart, kStep, kTicks, kPercent } kind;
  int value;
};
Op Start() { return {Op::kStart, 50}; }
Op Step(int step) { return {Op::kStep, step}; }
Op Ticks(int count) { return {Op::kTicks, count}; }
Op Percent(int percent) { return {Op::kPercent, percent}; }

std::vector<int> Range(int from, int to) {
  std::vector<int> values;
  for (int value = from; value <= to; ++value) values.push_back(value);
  return values;
}

struct ProgressCase {
  const char* name;
  int total;
  std::vector<Op> script;
  int percent;              // at the end
  std::vector<int> events;  // "OnProgress" values, in order
  bool creeping;            // the creep timer still runs
};

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class ProgressArithmeticTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressArithmeticTest, FollowsTheScript) {
  const ProgressCase& c = GetParam();
  RecordingOutput output;
  ProgressState state(output);
  state.SetFullWidth(400);
  state.SetTotal(c.total);
  for (const Op& op : c.script) {
    switch (op.kind) {
      case Op::kStart: state.Start(static_cast<UINT>(op.value)); break;
      case Op::kStep: state.SetStep(op.value); break;
      case Op::kTicks:
        for (int i = 0; i < op.value; ++i) state.Update();
        break;
      case Op::kPercent: state.SetPercent(op.value); break;
    }
  }
  EXPECT_EQ(state.percent(), c.percent);
  EXPECT_EQ(output.events, c.events);
  EXPECT_EQ(state.creepRunning(), c.creeping);
  EXPECT_EQ(state.filledWidth(), 400 * c.percent / 100);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressArithmeticTest,
    ::testing::Values(
        ProgressCase{"NoStepsLeaveThePercentAlone", 0, {Start(), Step(1), Step(7), Ticks(5)}, 0, {}, true},
        ProgressCase{"NegativeTotalCountsAsNoSteps", -4, {Start(), Step(2), Ticks(3)}, 0, {}, true},
        // The last of three steps at once: the lower bound 66, then the creep to 99, where it stops.
        ProgressCase{"LastStepRightAfterStartJumpsThenCreepsTo99", 3, {Start(), Step(3), Ticks(100)}, 99,
                     Range(66, 99), false},
        // Step 2 of 5 is 20..40: at 40 the upper bound holds it.
        ProgressCase{"UpperBoundWinsOverTheCreep", 5, {Start(), Step(2), Ticks(60)}, 40, Range(20, 40), true},
        ProgressCase{"SamePercentTwiceRaisesOneEvent", 5, {Start(), Percent(37), Percent(37), Percent(150), Percent(100)},
                     100, {37, 100}, true},
        ProgressCase{"StepsAreClampedToTheTotal", 4, {Start(), Step(0), Step(9)}, 75, {1, 75}, true},
        // Five items: each creeps through its fifth, the last holds at 99 until the end sets 100.
        ProgressCase{"WalkThroughFiveSteps",
                     5,
                     {Start(), Step(1), Ticks(30), Step(2), Ticks(30), Step(3), Ticks(30), Step(4), Ticks(30), Step(5),
                      Ticks(30), Percent(100)},
                     100,
                     Concat({Range(1, 20), Range(21, 40), Range(41, 60), Range(61, 80), Range(81, 99), {100}}),
                     false}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

TEST(ProgressStateTest, StartResetsAndRunsBothTimersOnlyOnce) {
  RecordingOutput output;
  ProgressState state(output);
  state.SetFullWidth(200);
  state.SetTotal(2);
  state.Start(50);
  state.SetStep(2);  // 50: half the bar
  state.Start(50);   // a new run: back to 0 without an event, the shine keeps running
  EXPECT_EQ(state.percent(), 0);
  EXPECT_EQ(state.filledWidth(), 0);
  EXPECT_EQ(output.calls, (std::vector<std::wstring>{L"shine 40", L"creep 50", L"creep off", L"creep 50"}));
  EXPECT_EQ(output.events, (std::vector<int>{50}));

  output.calls.clear();
  state.Stop();
  state.Stop();
  EXPECT_EQ(output.calls, (std::vector<std::wstring>{L"creep off", L"shine off"}));
  state.SetPercent(100);  // a full bar needs no shine
  EXPECT_TRUE(output.calls.size() == 2u && !state.shineRunning());
}

TEST(ProgressStateTest, ShineMovesByScaledStepsWithinTheFill) {
  RecordingOutput output;
  output.scaleFactor = 2;  // 192 DPI: steps of 6 in a period of 1600
  ProgressState state(output);
  state.SetFullWidth(4000);
  state.SetTotal(1);
  state.Start(50);
  state.SetPercent(50);  // 2000 pixels filled
  for (int i = 0; i < 10; ++i) state.ShineTick();
  EXPECT_EQ(state.shineOffset(), 60);
  EXPECT_EQ(output.redraws, 10);
  for (int i = 0; i < 257; ++i) state.ShineTick();  // 1602: past the period
  EXPECT_EQ(state.shineOffset(), 2);
  state.SetPercent(1);  // 40 pixels filled
  for (int i = 0; i < 6; ++i) state.ShineTick();
  EXPECT_EQ(state.shineOffset(), 38);
  state.ShineTick();  // 44 lies beyond the fill: the shine starts over
  EXPECT_EQ(state.shineOffset(), 0);
}

}  // namespace
}  // namespace velamen
