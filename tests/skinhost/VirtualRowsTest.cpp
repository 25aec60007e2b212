// Virtual groups of the list: only the rows on screen exist as elements,
// recycled as the list scrolls, filled by the program's source.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "FakeRenderer.h"
#include "TestLayouts.h"
#include "suite/skinhost/EventRouter.h"
#include "suite/skinhost/LayoutBuilder.h"
#include "suite/skinhost/Painter.h"

namespace velamen::skinhost {
namespace {

using test::BuildFromText;
using test::FakeRenderer;
using test::Find;
using test::RecordingSink;

// Control id of the check box that each bound row carries as child 1.
constexpr LONG kRowCheckId = 50;

// Fills a row with a label naming it and a check box; counts the binds.
class CountingSource final : public IVirtualRowSource {
 public:
  HRESULT __stdcall QueryInterface(REFIID iid, void** out) override {
    *out = (iid == IID_IUnknown || iid == IID_IVirtualRowSource) ? static_cast<IVirtualRowSource*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  // Reference counting does nothing here, so the list holding this source never frees it.
  ULONG __stdcall AddRef() override { return 2; }
  ULONG __stdcall Release() override { return 1; }  // lives on the test's stack
  // Records "group:index" for each bind. A fresh row element has no children and gets a label
  // (child 0) and a check box (child 1). A recycled row keeps both, and only the label text is
  // replaced. With structuralChange set, it tries to resize the group from inside the bind and
  // stores the result.
  void __stdcall BindRow(LONG groupId, UINT index, ISkinElement* row) override {
    binds.push_back(std::to_wstring(groupId) + L":" + std::to_wstring(index));
    if (row->GetChildCount() == 0) {
      ComPtr<ISkinElement> label, check;
      row->CreateChild(L"label", 0, label.Put());
      label->SetRect(10, 0, 200, 20, kAnchorLeft | kAnchorTop);
      row->CreateChild(L"checkbox", kRowCheckId, check.Put());
      check->SetRect(250, 2, 16, 16, kAnchorLeft | kAnchorTop);
    }
    ComPtr<ISkinElement> label;
    row->GetChild(0, label.Put());
    label->SetText(binds.back().c_str());
    if (structuralChange) structuralResult = list->SetVirtualRows(groupId, 1, 20);
  }
  std::vector<std::wstring> binds;
  // Set to check that the list refuses a reshape while it is binding.
  bool structuralChange = false;
  HRESULT structuralResult = S_OK;
  // The list's row interface, used for the reentrant SetVirtualRows call.
  IVirtualRows* list = nullptr;
};

// A 300 by 100 window holding list 9 with the counting source attached; Layout lays the tree out
// at that size.
struct VirtualList {
  ComPtr<Element> top;
  Element* list = nullptr;
  ComPtr<IVirtualRows> rows;
  CountingSource source;

  explicit VirtualList(const wchar_t* layout = LR"(<window size="300,100"><list id="9"/></window>)") {
    top = BuildFromText(layout);
    list = Find(*top.Get(), 9);
    EXPECT_EQ(list->QueryInterface(IID_IVirtualRows, rows.PutVoid()), S_OK);
    rows->SetRowSource(&source);
    source.list = rows.Get();
  }
  void Layout() { LayoutTree(*top.Get(), 300, 100); }
  // The texts of the rows on screen, top to bottom.
  std::vector<std::wstring> Shown() const {
    std::vector<std::pair<LONG, std::wstring>> rows;
    for (const auto& child : list->children()) {
      if (child->isVirtualRow && child->shown) rows.emplace_back(child->pixels.top, child->children()[0]->text());
    }
    // Sorted by top, so the result does not depend on the order of the children.
    std::sort(rows.begin(), rows.end());
    std::vector<std::wstring> texts;
    for (const auto& row : rows) texts.push_back(row.second);
    return texts;
  }
};

TEST(VirtualRowsTest, OnlyTheRowsOnScreenExistAndScrollingBindsOnlyNewOnes) {
  VirtualList v;
  // A million 20-pixel rows give a content height of 20,000,000, yet the 100-pixel viewport holds
  // five rows and only five binds happen.
  ASSERT_EQ(v.rows->SetVirtualRows(1, 1000000, 20), S_OK);
  v.Layout();
  EXPECT_EQ(v.list->contentHeight, 20000000);
  EXPECT_EQ(v.list->GetRowCount(1), 1000000u);
  EXPECT_EQ(v.Shown(), (std::vector<std::wstring>{L"1:0", L"1:1", L"1:2", L"1:3", L"1:4"}));
  EXPECT_EQ(v.source.binds.size(), 5u);

  v.source.binds.clear();
  v.list->ScrollTo(30);  // a row and a half: rows 1 to 6 meet the viewport
  v.Layout();
  // At offset 30, row 1 starts at -10 and row 6 at 90. Rows 1 to 4 keep their binding, so only 5
  // and 6 are bound.
  EXPECT_EQ(v.Shown(), (std::vector<std::wstring>{L"1:1", L"1:2", L"1:3", L"1:4", L"1:5", L"1:6"}));
  EXPECT_EQ(v.source.binds, (std::vector<std::wstring>{L"1:5", L"1:6"}));
  ComPtr<ISkinElement> second;
  ASSERT_EQ(v.list->GetRow(1, 1, second.Put()), S_OK);
  EXPECT_EQ(Element::From(second.Get())->pixels.top, -10);

  v.list->ScrollTo(1 << 30);  // clamped to the end
  v.Layout();
  // The largest offset is the content height minus the viewport height.
  EXPECT_EQ(v.list->GetScrollOffset(), 20000000 - 100);
  EXPECT_EQ(v.Shown().back(), L"1:999999");
  EXPECT_LE(v.list->GetChildCount(), 5u + 1u + 4u);  // on screen, a partial row, the spares
}

TEST(VirtualRowsTest, GroupsStackWithHeadersAndCollapsedOrShortGroupsShowNothing) {
  VirtualList v(LR"(<window size="300,100"><list id="9"/></window>)");
  v.list->AddGroup(1, L"建议一键修复的隐私风险", TRUE);
  v.rows->SetVirtualRows(1, 2, 20);
  v.list->AddGroup(2, L"可选择清理的隐私痕迹", TRUE);
  v.rows->SetVirtualRows(2, 3, 20);
  v.Layout();
  // Both headers plus five rows; group 1's rows occupy 36 to 76.
  EXPECT_EQ(v.list->contentHeight, 2 * kListHeaderHeight + 5 * 20);
  EXPECT_EQ(v.Shown(), (std::vector<std::wstring>{L"1:0", L"1:1"}));  // group 2's rows start at 36 + 40 + 36

  v.list->ExpandGroup(1, FALSE);
  v.Layout();
  // With group 1 collapsed, the two headers take 72 pixels, which leaves room for rows at 72 and
  // 92, the second only partly shown.
  EXPECT_EQ(v.Shown(), (std::vector<std::wstring>{L"2:0", L"2:1"}));

  v.rows->SetVirtualRows(2, 1, 20);
  v.Layout();
  EXPECT_EQ(v.Shown(), (std::vector<std::wstring>{L"2:0"}));
  EXPECT_EQ(v.list->AddRow(2, 20, nullptr), E_INVALIDARG);  // a virtual group has no row elements

  v.list->Clear();
  v.Layout();
  // Clear leaves no child elements at all, spares included.
  EXPECT_EQ(v.list->GetChildCount(), 0u);
}

TEST(VirtualRowsTest, RefreshBindsTheShownRowsAgainAndTheSourceCannotReshapeTheList) {
  VirtualList v;
  v.rows->SetVirtualRows(1, 100, 20);
  v.Layout();
  v.source.binds.clear();
  v.Layout();
  EXPECT_TRUE(v.source.binds.empty());  // nothing changed, nothing bound

  v.source.structuralChange = true;
  v.rows->RefreshRows(1);
  v.Layout();
  // RefreshRows rebinds all five shown rows. The SetVirtualRows call made inside each bind returns
  // E_UNEXPECTED, and the count stays at 100.
  EXPECT_EQ(v.source.binds.size(), 5u);
  EXPECT_EQ(v.source.structuralResult, E_UNEXPECTED);
  EXPECT_EQ(v.list->GetRowCount(1), 100u);
}

TEST(VirtualRowsTest, ClicksNameTheRowShownAndChildrenFindTheirRow) {
  VirtualList v;
  v.rows->SetVirtualRows(7, 1000, 20);
  // Offset 10,000 puts row 500 at the top. Screen y 45 then falls in row 502 (40 to 60), and the
  // check box at x 250 to 266, y 2 to 18 belongs to row 500.
  v.list->ScrollTo(500 * 20);
  v.Layout();
  RecordingSink sink;
  SkinEventConnection connection(v.list, &sink);
  EventRouter router;
  auto click = [&](POINT p) {
    router.MouseDown(*v.top.Get(), p);
    router.MouseUp(*v.top.Get(), p);
  };
  click(POINT{150, 45});  // third row on screen
  click(POINT{258, 10});  // the first row's check box
  ASSERT_EQ(sink.heard.size(), 2u);
  EXPECT_EQ(sink.heard[0].code, kListRowClick);
  // The row click names the bound index, not the element's position among the list's children.
  EXPECT_EQ(sink.heard[0].item, 502);
  EXPECT_EQ(sink.heard[0].group, 7);
  EXPECT_EQ(sink.heard[1].message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(sink.heard[1].wParam, static_cast<WPARAM>(kRowCheckId));

  Element* check = nullptr;
  for (const auto& child : v.list->children()) {
    // Finds the element currently bound to row 500 among the recycled children.
    if (child->isVirtualRow && child->boundIndex == 500) check = child->children()[1].Get();
  }
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->GetCheck(), kChecked);  // toggled by the click
  LONG group = 0;
  UINT index = 0;
  ASSERT_EQ(v.rows->GetRowOf(check, &group, &index), S_OK);
  EXPECT_EQ(group, 7);
  EXPECT_EQ(index, 500u);
  // The list itself lies in no row.
  EXPECT_EQ(v.rows->GetRowOf(v.list, &group, &index), E_INVALIDARG);
  ComPtr<ISkinElement> row;
  EXPECT_EQ(v.list->GetRow(7, 501, row.Put()), S_OK);
  EXPECT_EQ(v.list->GetRow(7, 10, row.Put()), E_INVALIDARG);  // not on screen
}

TEST(VirtualRowsTest, EnsureRowVisibleScrollsTheLeastAndLongListsKeepThumbArithmetic) {
  VirtualList v;
  v.rows->SetVirtualRows(1, 5000000, 48);  // 240,000,000 units
  v.Layout();
  v.rows->EnsureRowVisible(1, 10);
  // Row 10 spans 480 to 528, so the least scroll shows its bottom edge: 528 - 100 = 428.
  EXPECT_EQ(v.list->GetScrollOffset(), 11 * 48 - 100);
  v.rows->EnsureRowVisible(1, 2);
  // Row 2 starts at 96, above the viewport, so its top edge is aligned instead.
  EXPECT_EQ(v.list->GetScrollOffset(), 2 * 48);
  v.rows->EnsureRowVisible(1, 4999999);
  v.Layout();
  EXPECT_EQ(v.list->GetScrollOffset(), v.list->contentHeight - 100);
  RECT thumb{};
  ASSERT_TRUE(ScrollThumb(*v.list, &thumb));
  EXPECT_EQ(thumb.bottom, 100);  // at the end of the track, not wrapped round
  EXPECT_GE(thumb.top, 0);
  // Dragging the thumb to its current top maps back to the last offset.
  EXPECT_EQ(ScrollOffsetForThumb(*v.list, thumb.top), v.list->contentHeight - 100);
}

TEST(VirtualRowsTest, PaintingDrawsOnlyTheRowsOnScreen) {
  VirtualList v;
  v.rows->SetVirtualRows(1, 100000, 20);
  v.list->ScrollTo(40000);
  v.Layout();
  FakeRenderer renderer;
  const ResourceStore store;
  PaintTree(*v.top.Get(), renderer, store, nullptr);
  std::vector<std::wstring> texts;
  for (const test::DrawCall& call : renderer.Of(L"text")) texts.push_back(call.text);
  // Offset 40,000 over 20-pixel rows starts at row 2000, and the only texts drawn are the five
  // rows on screen.
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"1:2000", L"1:2001", L"1:2002", L"1:2003", L"1:2004"}));
}

TEST(LayoutIntoTest, ALayoutThatDeclaresItsSizeAnchorsToItWhateverTheParent) {
  ComPtr<Element> top = BuildFromText(LR"(<window size="500,60"><container id="1" pos="0,0,500,60"/></window>)");
  Element* parent = Find(*top.Get(), 1);
  const XmlParseResult row = ParseXml(LR"(<row size="300,40"><link id="2" pos="200,10,90,20" anchor="right"/></row>)");
  std::wstring error;
  ASSERT_TRUE(BuildLayoutInto(row.root, *parent, 0, 0, &error)) << error;
  LayoutTree(*top.Get(), 500, 60);
  // The link sits 300 - 290 = 10 from the row's right edge, so in the 500-wide parent its left is
  // 500 - 10 - 90 = 400.
  EXPECT_EQ(Find(*top.Get(), 2)->pixels.left, 400);  // 10 from the right edge, as drawn
  // Vertically it is (60 - 20) / 2 = 20.
  EXPECT_EQ(Find(*top.Get(), 2)->pixels.top, 20);    // no vertical anchor: centred
}

}  // namespace
}  // namespace velamen::skinhost
