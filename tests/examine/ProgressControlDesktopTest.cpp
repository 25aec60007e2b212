// The progress bar in a real window: the UI host's timers drive the creep.
#include <gtest/gtest.h>

#include <vector>

#include "common/UniqueHandle.h"
#include "examine/ProgressControl.h"
#include "tests/mainwindow/TestSkin.h"
#include "tests/skinhost/RecordingSink.h"
#include "tests/support/SuiteImage.h"
#include "ui/UiRoot.h"

namespace velamen {
namespace {

using skinhost::test::PumpUntil;

TEST(ProgressControlDesktopTest, TheHostsTimerCreepsTheBarTo99) {
  skinhost::test::EngineLoader loader;
  ASSERT_TRUE(test::LoadTestSkin(loader, test::SuiteImageFolder()));
  // The bar needs a shown window so the host's timers fire as the loop is pumped.
  ScopedWindow window = skinhost::test::CreateTestWindow(L"Velamen Progress Test");
  ComPtr<ILayoutDocument> layout =
      loader.LayoutFromText(LR"(<window size="400,40"><custom id="7" pos="16,16,368,8" anchor="left|right"/></window>)");
  ComPtr<ISkinElement> top, bar;
  ASSERT_TRUE(layout && SUCCEEDED(layout->BuildWindow(window.get(), top.Put())));
  ASSERT_EQ(top->FindById(7, bar.Put()), S_OK);
  ::ShowWindow(window.get(), SW_SHOWNOACTIVATE);
  skinhost::test::RecordingSink sink;
  // Records the events raised from the layout's top element, which include the bar's progress
  // events.
  SkinEventConnection connection(top.Get(), &sink);

  {
    CProgressControl control(loader.scale());
    ASSERT_TRUE(control.Attach(bar.Get()));
    control.SetTotal(3);
    // Start takes the creep timer's period in milliseconds, so the bar creeps one point every 5
    // ms.
    control.Start(5);
    // The last of three steps jumps to its lower bound of 66, then creeps toward 99.
    control.SetStep(3);
    // The control leaves scope before the events are read, so none arrive while they are counted.
    EXPECT_TRUE(PumpUntil([&] { return control.GetPercent() == 99; }, 20000));
  }
  std::vector<WPARAM> percents;
  for (const auto& heard : sink.heard) percents.push_back(heard.wParam);
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.front(), 66u);
  EXPECT_EQ(percents.back(), 99u);
  // 66 through 99 inclusive is 34 values.
  EXPECT_EQ(percents.size(), 34u);  // one event per point, none twice
  PublishProcessUiRoot(nullptr);
}

}  // namespace
}  // namespace velamen
