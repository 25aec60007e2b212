/*
 * Drives the element tree, HitTest and EventRouter directly, with no windows and no engine
 * library: a layout is parsed from text, laid out at a size, and synthetic mouse and wheel calls
 * are checked against what RecordingSink hears. Sinks hear events during the router call itself,
 * so results are checked right after it. The fixture advises sink_ on the top element in SetUp and
 * unadvises it in TearDown. The remaining tests build tab strips and lists to check notification
 * order and scrolling arithmetic, and edit the tree to check its parent links.
 */
#include <gtest/gtest.h>

#include "suite/skinhost/EventRouter.h"
#include "suite/skinhost/HitTest.h"
#include "suite/skinhost/Layout.h"
#include "TestLayouts.h"

namespace velamen::skinhost {
namespace {

using test::BuildFromText;
using test::Find;
using test::RecordingSink;

// Every element sits inside container 1; 16 is hidden, 11 disabled and 17 an image marked
// clickable.
constexpr wchar_t kPage[] = LR"(
<window size="400,300">
  <container id="1" pos="0,0,400,300">
    <button id="10" pos="10,10,100,30" text="扫描"/>
    <button id="11" pos="120,10,100,30" disabled="1"/>
    <checkbox id="12" pos="10,50,100,20"/>
    <switch id="13" pos="120,50,40,22"/>
    <label id="14" pos="10,80,100,20" text="说明"/>
    <link id="15" pos="120,80,100,20" text="设置"/>
    <button id="16" pos="250,10,100,30" visible="0"/>
    <image id="17" pos="10,110,32,32" clickable="1"/>
  </container>
</window>)";

// The midpoint of the element's laid-out pixel rect, so LayoutTree must have run first.
POINT Center(const Element& e) { return POINT{(e.pixels.left + e.pixels.right) / 2, (e.pixels.top + e.pixels.bottom) / 2}; }

class EventRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    top_ = BuildFromText(kPage);
    ASSERT_TRUE(top_);
    // The same size as the layout's window, so pixel rects equal the positions given in kPage.
    LayoutTree(*top_.Get(), 400, 300);
    ASSERT_EQ(top_->Advise(&sink_, &cookie_), S_OK);
  }
  void TearDown() override { top_->Unadvise(cookie_); }
  // A full click: moving first sets hover state as a real pointer would, then press and release
  // happen at one point.
  void Click(POINT p) {
    router_.MouseMove(*top_.Get(), p);
    router_.MouseDown(*top_.Get(), p);
    router_.MouseUp(*top_.Get(), p);
  }
  // Find's result is used unchecked, so only ids present in kPage may be passed.
  Element& E(LONG id) { return *Find(*top_.Get(), id); }

  ComPtr<Element> top_;
  RecordingSink sink_;
  DWORD cookie_ = 0;
  EventRouter router_;
};

TEST_F(EventRoutingTest, HitTestFindsTheDeepestShownElement) {
  EXPECT_EQ(HitTest(*top_.Get(), Center(E(10))), &E(10));
  // 300,200 lies inside container 1 but on none of its children.
  EXPECT_EQ(HitTest(*top_.Get(), POINT{300, 200}), &E(1));
  EXPECT_EQ(HitTest(*top_.Get(), Center(E(16))), &E(1));  // hidden elements are not hit
  EXPECT_EQ(HitTest(*top_.Get(), POINT{500, 10}), nullptr);
  EXPECT_EQ(ClickTarget(&E(14)), nullptr);  // a label is not clickable
  EXPECT_EQ(ClickTarget(&E(17)), &E(17));   // unless it says so
}

TEST_F(EventRoutingTest, AClickDeliversExactlyOneCommandWithTheId) {
  Click(Center(E(10)));
  ASSERT_EQ(sink_.heard.size(), 1u);
  EXPECT_EQ(sink_.heard[0].message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(sink_.heard[0].wParam, 10u);
  EXPECT_EQ(sink_.heard[0].sourceId, 10);
}

TEST_F(EventRoutingTest, PressAndReleaseOnDifferentElementsIsNoClick) {
  router_.MouseDown(*top_.Get(), Center(E(10)));
  // Pressing marks the element; releasing over another element clears the mark and sends nothing.
  EXPECT_TRUE(E(10).pressed);
  router_.MouseUp(*top_.Get(), Center(E(15)));
  EXPECT_FALSE(E(10).pressed);
  EXPECT_TRUE(sink_.heard.empty());
}

TEST_F(EventRoutingTest, DisabledAndPlainElementsDeliverNothing) {
  Click(Center(E(11)));
  Click(Center(E(14)));
  E(1).ModifyStyle(kSkinStyleDisabled, 0);  // disabling a container disables its children
  Click(Center(E(10)));
  EXPECT_TRUE(sink_.heard.empty());
}

TEST_F(EventRoutingTest, CheckBoxTogglesBeforeItsCommandAndSwitchWaitsForTheProgram) {
  // A check box changes its own state before its command goes out: unchecked to checked and back.
  Click(Center(E(12)));
  EXPECT_EQ(E(12).GetCheck(), kChecked);
  Click(Center(E(12)));
  EXPECT_EQ(E(12).GetCheck(), kUnchecked);
  E(12).SetCheck(kIndeterminate);
  Click(Center(E(12)));
  EXPECT_EQ(E(12).GetCheck(), kChecked);  // a partly ticked box becomes ticked
  // A switch sends its command but keeps its state; of the four commands heard, three come from
  // the check box and the last from the switch.
  Click(Center(E(13)));
  EXPECT_EQ(E(13).GetCheck(), kUnchecked);  // the program decides a switch's state
  ASSERT_EQ(sink_.heard.size(), 4u);
  EXPECT_EQ(sink_.heard[3].wParam, 13u);
}

TEST_F(EventRoutingTest, HoverFollowsThePointer) {
  // MouseMove returns true only when hover changes, so the same point a second time returns false.
  EXPECT_TRUE(router_.MouseMove(*top_.Get(), Center(E(10))));
  EXPECT_TRUE(E(10).hover);
  EXPECT_TRUE(E(1).hover);  // ancestors are under the pointer too
  EXPECT_EQ(router_.hoverTarget(), &E(10));
  EXPECT_FALSE(router_.MouseMove(*top_.Get(), Center(E(10))));
  // Over the label hoverTarget is null because the label takes no clicks, yet its hover flag is
  // set, as MouseLeave then clears it and reports a change.
  router_.MouseMove(*top_.Get(), Center(E(14)));
  EXPECT_FALSE(E(10).hover);
  EXPECT_EQ(router_.hoverTarget(), nullptr);
  EXPECT_TRUE(router_.MouseLeave());
  EXPECT_FALSE(E(14).hover);
}

TEST_F(EventRoutingTest, EventsGoToTheNearestElementWithSinks) {
  RecordingSink buttonSink;
  DWORD cookie = 0;
  // With a sink of its own the button keeps its clicks, so they no longer reach the top element.
  ASSERT_EQ(E(10).Advise(&buttonSink, &cookie), S_OK);
  Click(Center(E(10)));
  Click(Center(E(15)));
  ASSERT_EQ(buttonSink.heard.size(), 1u);  // its own click only
  ASSERT_EQ(sink_.heard.size(), 1u);       // the link's click bubbled to the top
  EXPECT_EQ(sink_.heard[0].wParam, 15u);
  EXPECT_EQ(E(10).Unadvise(cookie), S_OK);
  // A cookie can be unadvised once; after that it is unknown.
  EXPECT_EQ(E(10).Unadvise(cookie), E_INVALIDARG);
  Click(Center(E(10)));
  EXPECT_EQ(sink_.heard.size(), 2u);
}

TEST_F(EventRoutingTest, NamedEventsCarryTheirNameAndParameter) {
  // The name and first parameter go to the nearest element with sinks, here the top one.
  E(17).RaiseEvent(L"OnProgress", 40, 0);
  ASSERT_EQ(sink_.heard.size(), 1u);
  EXPECT_EQ(sink_.heard[0].message, kSkinNamedEvent);
  EXPECT_EQ(sink_.heard[0].name, L"OnProgress");
  EXPECT_EQ(sink_.heard[0].wParam, 40u);
}

TEST_F(EventRoutingTest, ConnectionObjectDisconnectsOnDestruction) {
  RecordingSink other;
  {
    SkinEventConnection connection(&E(10), &other);
    EXPECT_TRUE(connection.connected());
    Click(Center(E(10)));
  }
  Click(Center(E(10)));
  EXPECT_EQ(other.heard.size(), 1u);
  EXPECT_EQ(other.refs, 1u);  // the element let go of the sink
}

constexpr wchar_t kTabs[] = LR"(
<window size="600,400">
  <tabstrip id="0x47B" itemsize="64,80">
    <item text="一"/><item text="二"/><item text="三"/>
  </tabstrip>
</window>)";

TEST(TabStripEventsTest, ClickingAnItemNotifiesChangingChangedAndDone) {
  ComPtr<Element> top = BuildFromText(kTabs);
  Element* strip = Find(*top.Get(), 0x47B);
  RecordingSink sink;
  SkinEventConnection connection(strip, &sink);
  // Item 0 is selected before the click, so clicking item 2 is a real change.
  strip->SetSelected(0);
  LayoutTree(*top.Get(), 600, 400);
  ComPtr<ISkinElement> item;
  strip->GetItem(2, item.Put());
  EventRouter router;
  // Element::From turns the item interface back into its Element so its pixel rect can be read.
  const POINT p = Center(*Element::From(item.Get()));
  router.MouseDown(*top.Get(), p);
  router.MouseUp(*top.Get(), p);
  // A change sends changing, changed and done, each as WM_NOTIFY from the strip naming item 2.
  ASSERT_EQ(sink.heard.size(), 3u);
  const LONG codes[] = {kTabSelChanging, kTabSelChanged, kTabSelDone};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sink.heard[i].message, static_cast<UINT>(WM_NOTIFY));
    EXPECT_EQ(sink.heard[i].code, codes[i]);
    EXPECT_EQ(sink.heard[i].item, 2);
    EXPECT_EQ(sink.heard[i].sourceId, 0x47B);
  }
  EXPECT_EQ(strip->GetSelected(), 2);
  EXPECT_TRUE(Element::From(item.Get())->HasStyle(kSkinStyleSelected));

  // Clicking the current item again only says done.
  sink.heard.clear();
  router.MouseDown(*top.Get(), p);
  router.MouseUp(*top.Get(), p);
  ASSERT_EQ(sink.heard.size(), 1u);
  EXPECT_EQ(sink.heard[0].code, kTabSelDone);

  // The program's own selection notifies the same way.
  sink.heard.clear();
  strip->SelectItem(0);
  ASSERT_EQ(sink.heard.size(), 3u);
  EXPECT_EQ(sink.heard[1].code, kTabSelChanged);
  EXPECT_EQ(sink.heard[1].item, 0);
  // An index past the three items leaves the selection and sends nothing.
  strip->SelectItem(7);  // no such item: nothing
  EXPECT_EQ(sink.heard.size(), 3u);

  // A non-zero answer to "changing" keeps the selection.
  sink.heard.clear();
  // The sink now answers 1 to changing, so the strip stops after that one notification.
  sink.vetoChanging = 1;
  strip->SelectItem(2);
  EXPECT_EQ(strip->GetSelected(), 0);
  ASSERT_EQ(sink.heard.size(), 1u);
}

TEST(ListEventsTest, HeadersToggleGroupsAndRowsReportClicks) {
  ComPtr<Element> top = BuildFromText(LR"(
    <window size="300,300"><list id="9">
      <group id="1" title="安全的项目"><row height="40"><checkbox id="50" pos="10,10,16,16"/></row><row height="40"/></group>
    </list></window>)");
  Element* list = Find(*top.Get(), 9);
  RecordingSink sink;
  SkinEventConnection connection(list, &sink);
  LayoutTree(*top.Get(), 300, 300);
  EventRouter router;
  auto click = [&](POINT p) {
    router.MouseDown(*top.Get(), p);
    router.MouseUp(*top.Get(), p);
  };
  // Under a header of kListHeaderHeight come rows of 40: row 1 spans header+40 to header+80, so y
  // = header+60 lands in it, and x 150 is clear of the check box at 10..26.
  click(POINT{150, 60 + kListHeaderHeight});  // second row, away from its controls
  // The check box at 10,10,16,16 in row 0 is centred at 18, header+18; its click arrives as a
  // plain WM_COMMAND, not as a row click.
  click(POINT{18, kListHeaderHeight + 18});    // the check box inside the first row
  click(POINT{150, 10});                       // the header
  ASSERT_EQ(sink.heard.size(), 3u);
  EXPECT_EQ(sink.heard[0].code, kListRowClick);
  EXPECT_EQ(sink.heard[0].item, 1);
  EXPECT_EQ(sink.heard[0].group, 1);
  EXPECT_EQ(sink.heard[1].message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(sink.heard[1].wParam, 50u);
  EXPECT_EQ(sink.heard[2].code, kListGroupToggled);
  EXPECT_EQ(sink.heard[2].item, 1);
  // The group field carries the state after the toggle.
  EXPECT_EQ(sink.heard[2].group, 0);  // now collapsed
  EXPECT_FALSE(list->IsGroupExpanded(1));
}

TEST(ListEventsTest, WheelScrollsTheListUnderThePointer) {
  ComPtr<Element> top = BuildFromText(LR"(<window size="300,100"><list id="9"/></window>)");
  Element* list = Find(*top.Get(), 9);
  // Ten rows of 50 in a list 100 tall give 500 of content and 400 of scroll range.
  for (int i = 0; i < 10; ++i) list->AddRow(0, 50, nullptr);
  LayoutTree(*top.Get(), 300, 100);
  EventRouter router;
  EXPECT_TRUE(router.Wheel(*top.Get(), POINT{100, 50}, -WHEEL_DELTA));
  // One notch down scrolls 48; the ten notches up below would reach 48 - 480 = -432, so the offset
  // is clamped at 0.
  EXPECT_EQ(list->GetScrollOffset(), 48);
  EXPECT_TRUE(router.Wheel(*top.Get(), POINT{100, 50}, 10 * WHEEL_DELTA));
  EXPECT_EQ(list->GetScrollOffset(), 0);
}

TEST(ListEventsTest, DraggingTheThumbScrollsInProportion) {
  ComPtr<Element> top = BuildFromText(LR"(<window size="300,100"><list id="9"/></window>)");
  Element* list = Find(*top.Get(), 9);
  for (int i = 0; i < 10; ++i) list->AddRow(0, 50, nullptr);  // 500 of content in 100
  LayoutTree(*top.Get(), 300, 100);
  RECT thumb{};
  ASSERT_TRUE(ScrollThumb(*list, &thumb));
  EXPECT_EQ(thumb.bottom - thumb.top, 24);  // 100 * 100 / 500 = 20, below the minimum
  EventRouter router;
  // Grabs the thumb 5 pixels below its top, in its horizontal middle.
  const POINT grab{(thumb.left + thumb.right) / 2, thumb.top + 5};
  RecordingSink sink;
  SkinEventConnection connection(list, &sink);
  router.MouseDown(*top.Get(), grab);
  router.MouseMove(*top.Get(), POINT{grab.x, grab.y + 38});  // half of the 76 pixels of travel
  // Travel is 100 - 24 = 76 pixels, so moving 38 covers half of it and half of the 400 range, 200.
  EXPECT_EQ(list->GetScrollOffset(), 200);
  router.MouseMove(*top.Get(), POINT{grab.x, grab.y + 500});
  EXPECT_EQ(list->GetScrollOffset(), 400);  // clamped at the end
  router.MouseUp(*top.Get(), POINT{grab.x, grab.y + 500});
  EXPECT_TRUE(sink.heard.empty());  // a drag is not a click
}

TEST(ElementTreeTest, ReparentingAndRemovalKeepTheTreeConsistent) {
  ComPtr<Element> top = BuildFromText(kPage);
  Element* container = Find(*top.Get(), 1);
  ComPtr<Element> button(Find(*top.Get(), 10));
  // Appending moves the button out of container 1, which keeps 7 of its 8 children.
  EXPECT_EQ(top->AppendChild(button.Get()), S_OK);
  EXPECT_EQ(button->parent(), top.Get());
  EXPECT_EQ(container->GetChildCount(), 7u);
  EXPECT_EQ(button->AppendChild(top.Get()), E_INVALIDARG);  // no cycles
  EXPECT_EQ(container->RemoveChild(button.Get()), E_INVALIDARG);  // not its child any more
  EXPECT_EQ(top->RemoveChild(button.Get()), S_OK);
  EXPECT_EQ(button->parent(), nullptr);
  ComPtr<ISkinElement> created;
  // The new switch joins container 1, and a search from the top finds it.
  EXPECT_EQ(container->CreateChild(L"switch", 77, created.Put()), S_OK);
  // An unknown kind is refused even with a null out pointer.
  EXPECT_EQ(container->CreateChild(L"marquee", 78, nullptr), E_INVALIDARG);
  EXPECT_NE(Find(*top.Get(), 77), nullptr);
}

}  // namespace
}  // namespace velamen::skinhost
