/*
 * Checks that skin layout markup builds into an element tree and that LayoutTree turns each
 * element's unit rectangle into window pixels. Most tests parse the shared dialog through
 * BuildFromText, lay it out at a chosen window size, and then read an element's pixels, shown and
 * visiblePixels fields. LayoutTree writes those fields, so they hold only after it has run.
 * Changes made between passes, such as styles, SetRect, list groups or scrolling, show up only
 * after the next LayoutTree call. The tab strip and list tests reach their extra behaviour through
 * QueryInterface.
 */
#include <gtest/gtest.h>

#include "suite/skinhost/Dpi.h"
#include "suite/skinhost/Layout.h"
#include "TestLayouts.h"

namespace velamen::skinhost {
namespace {

using test::BuildFromText;
using test::Find;

// Each pos is x, y, width and height in units, relative to the parent, as the anchor checks below
// show. For example, the close button at 360 with width 40 touches the right edge of the 400 wide
// window. Element 7 has no pos at all.
constexpr wchar_t kDialog[] = LR"(
<window size="400,300" caption="40" background="#FFFFFF">
  <container id="1" pos="0,0,400,40" anchor="left|top|right">
    <label id="2" pos="16,10,200,20" text="IDS_TITLE" textstyle="title"/>
    <button id="0x550" pos="360,0,40,40" anchor="top|right" glyph="close"/>
  </container>
  <container id="3" pos="0,40,400,260" anchor="all">
    <checkbox id="4" pos="20,20,120,20" check="2" text="全选"/>
    <switch id="5" pos="300,20,40,22" anchor="top|right" visible="0"/>
    <button id="6" pos="150,210,100,32" anchor="bottom" disabled="1" text="确定"/>
    <container id="7"><label id="8" pos="0,0,10,10"/></container>
  </container>
</window>)";

TEST(LayoutTest, BuildsTheTreeWithIdsStylesAndAttributes) {
  LayoutRoot info;
  ComPtr<Element> top = BuildFromText(kDialog, &info);
  ASSERT_TRUE(top);
  EXPECT_EQ(info.width, 400);
  EXPECT_EQ(info.height, 300);
  EXPECT_EQ(info.caption, 40);
  Element* close = Find(*top.Get(), 0x550);
  ASSERT_NE(close, nullptr);
  EXPECT_STREQ(close->GetKind(), L"button");
  EXPECT_EQ(close->Attribute(L"glyph"), L"close");
  // check="2" gives the indeterminate state.
  EXPECT_EQ(Find(*top.Get(), 4)->GetCheck(), kIndeterminate);
  // visible="0" clears the visible style, while disabled="1" adds the disabled style and leaves
  // visible set.
  EXPECT_FALSE(Find(*top.Get(), 5)->HasStyle(kSkinStyleVisible));
  EXPECT_TRUE(Find(*top.Get(), 6)->HasStyle(kSkinStyleDisabled));
  EXPECT_TRUE(Find(*top.Get(), 6)->HasStyle(kSkinStyleVisible));
  EXPECT_EQ(Find(*top.Get(), 8)->parent()->GetId(), 7);  // found deep
  EXPECT_EQ(Find(*top.Get(), 99), nullptr);
  wchar_t text[32];
  // GetText returns the number of characters copied, 9 for the raw key, which comes back
  // unresolved.
  EXPECT_EQ(Find(*top.Get(), 2)->GetText(text, 32), 9u);
  EXPECT_STREQ(text, L"IDS_TITLE");
  EXPECT_EQ(Find(*top.Get(), 2)->textStyle(), L"title");
}

TEST(LayoutTest, AnchorsKeepEdgeDistancesWhenTheWindowGrows) {
  ComPtr<Element> top = BuildFromText(kDialog);
  LayoutTree(*top.Get(), 600, 400);  // 200 wider, 100 taller than designed
  auto pixels = [&](LONG id) { return Find(*top.Get(), id)->pixels; };
  EXPECT_EQ(pixels(1).right, 600);                                     // left|right stretches
  // Container 1 is now 600 wide, and the button keeps its 0 gap to that right edge, so its left is
  // 600 - 40 = 560.
  EXPECT_EQ(pixels(0x550).left, 560);                                  // right keeps its distance
  EXPECT_EQ(pixels(2).left, 16);                                       // left|top stays
  EXPECT_EQ(pixels(3).bottom, 400);                                    // all four stretch
  // The button is centred in the 400 unit design (150 + 50 = 200). In the 600 wide container 3 it
  // stays centred: (600 - 100) / 2 = 250.
  EXPECT_EQ(pixels(6).left, 250);                                      // no horizontal anchor: centred
  // Container 3 grows from 260 to 360 high, and the button keeps its 260 - 242 = 18 gap to the
  // bottom, so its top is 360 - 18 - 32 = 310 below the container's top. Pixels are window
  // coordinates, which is why the container's 40 is added.
  EXPECT_EQ(pixels(6).top, 40 + 310);                                  // bottom keeps its distance
  EXPECT_EQ(pixels(7).right - pixels(7).left, 600);                    // no pos: fills its parent
  EXPECT_FALSE(Find(*top.Get(), 5)->shown);                            // hidden
  EXPECT_TRUE(Find(*top.Get(), 6)->shown);
}

TEST(LayoutTest, UnitsScaleToPixelsAtHigherDpi) {
  ComPtr<Element> top = BuildFromText(kDialog);
  // At 144 DPI one unit is 1.5 pixels, so the close button at 360,0 with size 40 lands at left
  // 540, right 600 and bottom 60.
  SetScaleDpi(144);
  LayoutTree(*top.Get(), 600, 450);  // exactly the designed 400 x 300 units
  const RECT close = Find(*top.Get(), 0x550)->pixels;
  // The rectangle is copied before the scale goes back to 96. The checks below therefore read the
  // 144 DPI result, while ScaleUnits is back to one pixel per unit for the tests that follow.
  SetScaleDpi(96);
  EXPECT_EQ(close.left, 540);
  EXPECT_EQ(close.right, 600);
  EXPECT_EQ(close.bottom, 60);
  EXPECT_EQ(ScaleUnits(10), 10);
}

TEST(LayoutTest, HidingAContainerHidesItsDescendants) {
  ComPtr<Element> top = BuildFromText(kDialog);
  // ModifyStyle takes the flags to add first and the flags to remove second, so here container 3
  // loses kSkinStyleVisible.
  Find(*top.Get(), 3)->ModifyStyle(0, kSkinStyleVisible);
  LayoutTree(*top.Get(), 400, 300);
  EXPECT_FALSE(Find(*top.Get(), 4)->shown);
  // A descendant of a hidden container gets an empty visible rectangle as well as shown set to
  // false.
  EXPECT_EQ(Find(*top.Get(), 4)->visiblePixels.right, 0);
  Find(*top.Get(), 3)->ModifyStyle(kSkinStyleVisible, 0);
  LayoutTree(*top.Get(), 400, 300);
  EXPECT_TRUE(Find(*top.Get(), 4)->shown);
}

TEST(LayoutTest, SetRectAnchorsAgainstTheParentsCurrentSize) {
  ComPtr<Element> top = BuildFromText(kDialog);
  LayoutTree(*top.Get(), 500, 300);
  Element* check = Find(*top.Get(), 4);
  // SetRect takes x, y, width and height. Laid out at 500 wide, the container's right edge is then
  // 500 - 60 = 440 beyond the element's right side.
  check->SetRect(10, 10, 50, 20, kAnchorRight | kAnchorTop);
  LayoutTree(*top.Get(), 600, 300);  // the parent grows by 100 after the call
  // The gap is kept when the parent grows: 600 - 440 - 50 = 110. Measuring the gap against the
  // designed 400 width would have given 210 instead.
  EXPECT_EQ(check->pixels.left, 110);
  RECT units{};
  // GetRect gives left, top, right and bottom in units, so right is 10 + 50.
  check->GetRect(&units);
  EXPECT_EQ(units.right, 60);
}

TEST(LayoutTest, BadLayoutsAreRefusedWithAClearError) {
  struct Case {
    const wchar_t* xml;
    const wchar_t* error;
  };
  // Each check needs only the listed phrase somewhere in the message. The last case puts a label
  // straight inside a group, and its message must mention row.
  const Case cases[] = {
      {L"<window><blink/></window>", L"unknown element kind"},
      {L"<window><label pos=\"1,2,3\"/></window>", L"bad pos"},
      {L"<window><label pos=\"1,2,-3,4\"/></window>", L"bad pos"},
      {L"<window><label id=\"12abc\"/></window>", L"bad id"},
      {L"<window><label pos=\"1,2,3,4\" anchor=\"up\"/></window>", L"bad anchor"},
      {L"<window><checkbox check=\"3\"/></window>", L"bad check"},
      {L"<window size=\"0,10\"/>", L"bad size"},
      {L"<window><list><group id=\"1\"><label/></group></list></window>", L"row"},
  };
  for (const Case& c : cases) {
    std::wstring error;
    EXPECT_FALSE(BuildFromText(c.xml, nullptr, &error)) << c.xml;
    EXPECT_NE(error.find(c.error), std::wstring::npos) << c.xml;
  }
}

TEST(LayoutTest, BuildingIntoAnElementIsAllOrNothing) {
  ComPtr<Element> top = BuildFromText(kDialog);
  Element* content = Find(*top.Get(), 7);
  const XmlParseResult good = ParseXml(L"<page><label id=\"20\" pos=\"0,0,10,10\"/><button id=\"21\"/></page>");
  const XmlParseResult bad = ParseXml(L"<page><label id=\"30\"/><nonsense/></page>");
  std::wstring error;
  // A failing build leaves the target as it was: container 7 keeps only label 8, and label 30,
  // which parsed fine, is not added either.
  EXPECT_FALSE(BuildLayoutInto(bad.root, *content, 400, 260, &error));
  EXPECT_EQ(content->GetChildCount(), 1u);
  EXPECT_EQ(Find(*top.Get(), 30), nullptr);
  // The good page adds both of its elements, giving three children.
  ASSERT_TRUE(BuildLayoutInto(good.root, *content, 400, 260, &error));
  EXPECT_EQ(content->GetChildCount(), 3u);
  EXPECT_NE(Find(*top.Get(), 21), nullptr);
}

TEST(LayoutTest, TabStripPlacesItemsAndPages) {
  ComPtr<Element> top = BuildFromText(LR"(
    <window size="960,600">
      <tabstrip id="0x47B" itemsize="64,80" itembackground="IDI_TOOLBARITEM_BK">
        <item text="隐私体检" icon="IDI_TAB_EXAMINE"/>
      </tabstrip>
    </window>)");
  Element* strip = Find(*top.Get(), 0x47B);
  ComPtr<ITabStrip> tabs;
  ASSERT_EQ(strip->QueryInterface(IID_ITabStrip, tabs.PutVoid()), S_OK);
  ComPtr<ISkinElement> second, page;
  // The strip starts with one item from its markup, so this call makes the second.
  ASSERT_EQ(tabs->AddItem(L"隐私清理", L"IDI_TAB_CLEANPRIVACY", second.Put()), S_OK);
  EXPECT_EQ(tabs->GetItemCount(), 2u);
  ComPtr<Element> pageElement = ComPtr<Element>::Attach(Element::Create(Kind::kContainer, 500));
  ASSERT_EQ(tabs->AttachPage(1, pageElement.Get()), S_OK);
  // Only indexes 0 and 1 exist, so 5 is refused.
  EXPECT_EQ(tabs->AttachPage(5, pageElement.Get()), E_INVALIDARG);
  tabs->SetItemSize(64, 80);
  LayoutTree(*top.Get(), 960, 600);
  // Items stack down the strip, each 80 high, so the second one runs from 80 to 160.
  EXPECT_EQ(Element::From(second.Get())->pixels.top, 80);
  EXPECT_EQ(Element::From(second.Get())->pixels.bottom, 160);
  // The attached page fills the area to the right of the 64 wide item column.
  EXPECT_EQ(pageElement->pixels.left, 64);
  EXPECT_EQ(pageElement->pixels.right, 960);
  Element* icon = Find(*Element::From(second.Get()), kTabIconId);
  EXPECT_EQ(icon->pixels.left, 16);  // 32 wide, centred in 64
  EXPECT_EQ(icon->pixels.top, 82);   // 2 below the item's top
  EXPECT_EQ(icon->image(), L"IDI_TAB_CLEANPRIVACY");
  second->SetText(L"数据护盾");  // an item's text and image reach its label and icon
  second->SetImage(L"IDI_TAB_DATA_PROTECT");
  EXPECT_EQ(Find(*Element::From(second.Get()), kTabLabelId)->text(), L"数据护盾");
  EXPECT_EQ(icon->image(), L"IDI_TAB_DATA_PROTECT");
  Element* otherStrip = strip;
  ComPtr<IScrollList> notAList;
  // A tab strip answers only its own interface, so asking it for the list interface fails.
  EXPECT_EQ(otherStrip->QueryInterface(IID_IScrollList, notAList.PutVoid()), E_NOINTERFACE);
}

TEST(LayoutTest, ListStacksGroupsAndRowsAndScrolls) {
  ComPtr<Element> top = BuildFromText(LR"(<window size="300,200"><list id="9" pos="0,0,300,200"/></window>)");
  Element* list = Find(*top.Get(), 9);
  ComPtr<IScrollList> rows;
  ASSERT_EQ(list->QueryInterface(IID_IScrollList, rows.PutVoid()), S_OK);
  // Both groups start expanded (TRUE), so their rows take space.
  rows->AddGroup(1, L"建议一键修复的隐私风险", TRUE);
  rows->AddGroup(2, L"可选择清理的隐私痕迹", TRUE);
  std::vector<ComPtr<ISkinElement>> added;
  for (int i = 0; i < 4; ++i) {
    ComPtr<ISkinElement> row;
    // Rows 0 and 1 go into group 1 and rows 2 and 3 into group 2, each 50 high.
    ASSERT_EQ(rows->AddRow(i < 2 ? 1 : 2, 50, row.Put()), S_OK);
    added.push_back(row);
  }
  LayoutTree(*top.Get(), 300, 200);
  EXPECT_EQ(Element::From(added[0].Get())->pixels.top, kListHeaderHeight);
  // Row 2 follows both headers and group 1's two rows, 2 x 50 = 100.
  EXPECT_EQ(Element::From(added[2].Get())->pixels.top, kListHeaderHeight * 2 + 100);
  EXPECT_EQ(list->contentHeight, 2 * kListHeaderHeight + 200);
  // The rows need two headers plus 200 in all, more than the list's 200, so the last row is cut at
  // the list's bottom.
  EXPECT_FALSE(Element::From(added[3].Get())->visiblePixels.bottom > 200);  // clipped by the list

  rows->ScrollTo(10000);  // clamped to the end
  LayoutTree(*top.Get(), 300, 200);
  // The largest offset is the content height minus the 200 visible, which puts the last row's end
  // at the list's bottom.
  EXPECT_EQ(rows->GetScrollOffset(), list->contentHeight - 200);

  rows->ExpandGroup(1, FALSE);
  // Scrolling back to 0 first keeps the positions checked below free of any offset.
  rows->ScrollTo(0);
  LayoutTree(*top.Get(), 300, 200);
  EXPECT_FALSE(Element::From(added[0].Get())->shown);
  // With group 1 collapsed its rows take no space, so row 2 sits right under the two headers.
  EXPECT_EQ(Element::From(added[2].Get())->pixels.top, kListHeaderHeight * 2);

  EXPECT_EQ(rows->RemoveRow(added[0].Get()), S_OK);
  EXPECT_EQ(rows->GetRowCount(1), 1u);
  EXPECT_EQ(rows->RemoveRow(added[0].Get()), E_INVALIDARG);  // already gone
  // Clear removes the groups as well as the rows.
  rows->Clear();
  EXPECT_EQ(list->GetChildCount(), 0u);
  EXPECT_FALSE(rows->HasGroup(2));
}

}  // namespace
}  // namespace velamen::skinhost
