// The scan list on the UI host's engine, without a window: groups and rows,
// what the rows on screen show, and what a click on a row or its check box
// does to the item and the page. The row layout is the skin's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "examine/DetailBase.h"
#include "examine/ExamineItemBase.h"
#include "examine/RowIcon.h"
#include "examine/ScanDetailDlg.h"
#include "examine/ScanList.h"
#include "suite/skinhost/Element.h"
#include "suite/skinhost/EventRouter.h"
#include "suite/skinhost/Layout.h"
#include "suite/skinhost/ResourceStore.h"
#include "suite/skinhost/Root.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

using skinhost::Element;

// An examined item with a chosen name and `details` detail rows, all checked. It has no level,
// risk or icon unless a test sets the icon through SetIcon.
class ListedItem final : public CExamineItemBase {
 public:
  ListedItem(int id, std::wstring name, int details = 0) : CExamineItemBase(id) {
    name_ = std::move(name);
    for (int i = 0; i < details; ++i) {
      auto detail = std::make_shared<CDetailBase>(L"trace " + std::to_wstring(i), L"trace " + std::to_wstring(i));
      detail->SetChecked(true);
      AddDetail(detail);
    }
  }
  // Sets both the skin image key and the soft id that CRowIconResolver falls back on when the skin
  // lacks that key.
  void SetIcon(std::wstring icon, std::wstring softId) {
    icon_ = std::move(icon);
    softId_ = std::move(softId);
  }
};

// Turns each callback into a line of text, such as "checked 网页图片 off", so a test can compare the
// whole sequence of what the page heard with one vector.
class RecordingPage final : public IScanListItemCallback {
 public:
  void OnScanRowOpen(CScanListItem& row) override { heard.push_back(L"open " + row.item().GetName()); }
  void OnScanRowAction(CScanListItem& row) override { heard.push_back(L"action " + row.item().GetName()); }
  void OnScanRowChecked(IExamineItem& item) override {
    heard.push_back(L"checked " + item.GetName() + (item.IsChecked() ? L" on" : L" off"));
  }
  void OnScanRowDoubleClick(CScanListItem& row) override { heard.push_back(L"double " + row.item().GetName()); }
  std::vector<std::wstring> heard;
};

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a function that returns void;
// on failure the returned pointer is null.
ComPtr<ISkinRoot> EngineRoot() {
  ComPtr<ISkinRoot> root;
  EXPECT_EQ(skinhost::CreateEngineObject(CLSID_SkinRoot, IID_ISkinRoot, root.PutVoid()), S_OK);
  return root;
}

// Builds a list element with id 9 inside a bare container, with no window. The CScanList uses the
// skin's row layout from VELAMEN_SKIN_LAYOUTS and an empty image folder.
class ScanListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = EngineRoot();
    ASSERT_EQ(root_->CreateElement(L"container", 0, top_.Put()), S_OK);
    ASSERT_EQ(top_->CreateChild(L"list", 9, listElement_.Put()), S_OK);
    list_ = std::make_unique<CScanList>(root_.Get(), listElement_.Get(), std::wstring(VELAMEN_SKIN_LAYOUTS) + kScanListRowLayout,
                                        L"", &page_);
    // A new list must already count as shown, before any group or row is added.
    ASSERT_TRUE(list_->IsShown());
  }
  // Drops the list before the fixture's other members go, so it never outlives the root and
  // elements it was built on.
  void TearDown() override { list_.reset(); }

  // Lays the tree out at 832 by 300 so the rows that fit get elements. Part calls it each time, so
  // changes made since the last call are reflected.
  void Layout() { skinhost::LayoutTree(*Element::From(top_.Get()), 832, 300); }
  // The element of a row on screen, by the id of one of its parts.
  ComPtr<ISkinElement> Part(LONG group, UINT index, LONG id) {
    Layout();
    ComPtr<IScrollList> rows;
    listElement_->QueryInterface(IID_IScrollList, rows.PutVoid());
    ComPtr<ISkinElement> row, part;
    if (SUCCEEDED(rows->GetRow(group, index, row.Put()))) row->FindById(id, part.Put());
    return part;
  }
  // An empty string when the part is missing, because the buffer starts zeroed.
  std::wstring TextOf(LONG group, UINT index, LONG id) {
    wchar_t text[128] = {};
    if (ComPtr<ISkinElement> part = Part(group, index, id)) part->GetText(text, ARRAYSIZE(text));
    return text;
  }
  // Routes move, down and up to the same point, the centre of the element's client rect, through
  // the event router from the top element, as a real click would arrive.
  void Click(ISkinElement* element) {
    RECT pixels{};
    element->GetClientRect(&pixels);
    const POINT center{(pixels.left + pixels.right) / 2, (pixels.top + pixels.bottom) / 2};
    router_.MouseMove(*Element::From(top_.Get()), center);
    router_.MouseDown(*Element::From(top_.Get()), center);
    router_.MouseUp(*Element::From(top_.Get()), center);
  }

  ComPtr<ISkinRoot> root_;
  ComPtr<ISkinElement> top_;
  ComPtr<ISkinElement> listElement_;
  RecordingPage page_;
  std::unique_ptr<CScanList> list_;
  skinhost::EventRouter router_;
};

// temp is added to both groups so FindRow has two rows to choose from. unlisted is never added, so
// it must not be found.
TEST_F(ScanListTest, GroupsHoldTheirRowsInOrderAndFindRowTakesTheFirstShowingTheItem) {
  ListedItem temp(1, L"临时文件"), pictures(2, L"网页图片"), guard(3, L"空闲防护"), unlisted(4, L"没有列出");
  CScanListGroup* risks = list_->AddGroup(1, L"建议一键修复的隐私风险", true);
  CScanListGroup* safe = list_->AddGroup(0, L"安全的项目", false);
  // A second AddGroup with an id already in use returns the existing group rather than adding
  // another, so the group count stays 2.
  EXPECT_EQ(list_->AddGroup(1, L"另一个标题", true), risks);  // one group per id
  ASSERT_NE(list_->AddRow(1, &temp, true), nullptr);
  ASSERT_NE(list_->AddRow(1, &pictures, true), nullptr);
  ASSERT_NE(list_->AddRow(0, &guard, false), nullptr);
  ASSERT_NE(list_->AddRow(0, &temp, false), nullptr);
  // A row needs an existing group and an item; otherwise AddRow returns null and nothing is added.
  EXPECT_EQ(list_->AddRow(7, &temp, true), nullptr);  // no such group
  EXPECT_EQ(list_->AddRow(1, nullptr, true), nullptr);

  EXPECT_EQ(list_->GetGroupCount(), 2u);
  EXPECT_EQ(list_->FindGroup(0), safe);
  EXPECT_EQ(list_->FindGroup(2), nullptr);
  EXPECT_EQ(risks->GetRowCount(), 2u);
  EXPECT_EQ(list_->GetRowCount(), 4u);
  // The risk group was added first, so its row for temp wins over the safe group's row, even
  // though the safe group has the lower id.
  EXPECT_EQ(list_->FindRow(&temp), risks->GetRow(0));  // group order, then row order
  EXPECT_EQ(list_->FindRow(&guard), safe->GetRow(0));
  EXPECT_EQ(list_->FindRow(&unlisted), nullptr);
  // A row's index is its position within its own group. temp is the second row of the safe group,
  // so its index is 1.
  EXPECT_EQ(safe->GetRow(1)->index(), 1u);

  // On screen: the risks expanded with their check boxes; the safe group collapsed.
  EXPECT_EQ(TextOf(1, 0, kScanRowNameId), L"临时文件");
  EXPECT_EQ(TextOf(1, 1, kScanRowNameId), L"网页图片");
  // Rows added with the third argument true show their check box.
  EXPECT_TRUE(Part(1, 0, kScanRowCheckId)->HasStyle(kSkinStyleVisible));
  // The safe group starts collapsed, so its rows have no elements and Part returns null.
  EXPECT_EQ(Part(0, 0, kScanRowNameId).Get(), nullptr);
  ComPtr<IScrollList> rows;
  listElement_->QueryInterface(IID_IScrollList, rows.PutVoid());
  EXPECT_EQ(rows->GetRowCount(1), 2u);
  EXPECT_FALSE(rows->IsGroupExpanded(0));
  // Expanding the group creates its rows. The second one shows temp, the same item that also
  // appears under the risks.
  rows->ExpandGroup(0, TRUE);
  EXPECT_EQ(TextOf(0, 1, kScanRowNameId), L"临时文件");
  EXPECT_FALSE(Part(0, 1, kScanRowCheckId)->HasStyle(kSkinStyleVisible));  // safe rows cannot be chosen

  // Clear removes every group and row, and the list element is left with no children at all.
  list_->Clear();
  Layout();
  EXPECT_EQ(list_->GetRowCount(), 0u);
  EXPECT_EQ(list_->FindRow(&temp), nullptr);
  EXPECT_EQ(listElement_->GetChildCount(), 0u);
}

TEST_F(ScanListTest, ACheckBoxClickSetsTheItemAndItsDetailsAndTellsThePage) {
  ListedItem temp(1, L"临时文件", 3), pictures(2, L"网页图片", 2);
  list_->AddGroup(1, L"建议一键修复的隐私风险", true);
  list_->AddRow(1, &temp, true);
  CScanListItem* second = list_->AddRow(1, &pictures, true);

  // The click on the second row's check box unchecks that item, both of its details and the row.
  // The first item and its details are untouched, and the page hears exactly one "off".
  Click(Part(1, 1, kScanRowCheckId).Get());
  EXPECT_FALSE(pictures.IsChecked());
  EXPECT_FALSE(second->IsChecked());
  EXPECT_FALSE(pictures.GetDetail(0)->IsChecked());
  EXPECT_FALSE(pictures.GetDetail(1)->IsChecked());
  EXPECT_TRUE(temp.IsChecked() && temp.GetDetail(2)->IsChecked());
  EXPECT_EQ(Part(1, 1, kScanRowCheckId)->GetCheck(), kUnchecked);
  EXPECT_EQ(page_.heard, (std::vector<std::wstring>{L"checked 网页图片 off"}));

  // The page changes an item: a refresh shows it.
  temp.SetChecked(false, true);
  list_->FindGroup(1)->Refresh();
  EXPECT_EQ(Part(1, 0, kScanRowCheckId)->GetCheck(), kUnchecked);

  page_.heard.clear();
  // A click on the row's name rather than its check box is reported as an open, not as a check.
  Click(Part(1, 0, kScanRowNameId).Get());  // the row itself
  EXPECT_EQ(page_.heard, (std::vector<std::wstring>{L"open 临时文件"}));

  page_.heard.clear();
  // While the list is disabled, clicks on the check box and on the row reach neither the page nor
  // the item, so temp stays unchecked.
  list_->Enable(false);
  EXPECT_FALSE(list_->IsEnabled());
  Click(Part(1, 0, kScanRowCheckId).Get());
  Click(Part(1, 0, kScanRowNameId).Get());
  EXPECT_TRUE(page_.heard.empty());
  EXPECT_FALSE(temp.IsChecked());
}

TEST_F(ScanListTest, AWorkingRowShowsItsBusyMarkInsteadOfItsAction) {
  ListedItem temp(1, L"临时文件");
  list_->AddGroup(1, L"建议一键修复的隐私风险", true);
  CScanListItem* row = list_->AddRow(1, &temp, true);
  // While the row is working its status element is visible, and it is hidden again when work ends.
  row->SetWorking(true);
  EXPECT_TRUE(Part(1, 0, kScanRowStatusId)->HasStyle(kSkinStyleVisible));
  EXPECT_TRUE(row->HostElement());
  row->SetWorking(false);
  EXPECT_FALSE(Part(1, 0, kScanRowStatusId)->HasStyle(kSkinStyleVisible));
}

TEST(RowIconTest, SoftIconsComeFromTheCacheElseTheThemeAndNeverFromElsewhere) {
  // The predicate decides which candidate paths count as present. cached accepts only paths inside
  // Sweeper\IconCache, and none accepts nothing.
  const auto cached = [](const std::wstring& path) { return path.find(L"\\Sweeper\\IconCache\\") != std::wstring::npos; };
  const auto none = [](const std::wstring&) { return false; };
  struct Case {
    const wchar_t* softId;
    bool inCache;
    const wchar_t* path;
  } cases[] = {
      {L"", true, L""},
      {L"browser7", true, L"C:\\Suite\\Sweeper\\IconCache\\browser7.png"},
      {L"browser7", false, L"C:\\Suite\\Config\\newui\\themes\\default\\SoftIcon\\SoftIcon\\browser7.png"},
      {L"..\\..\\x", true, L""},
      {L"a/b", true, L""},
      {L"..", true, L""},
  };
  for (const Case& c : cases) {
    if (c.inCache) {
      EXPECT_EQ(SoftIconPath(L"C:\\Suite", c.softId, cached), c.path) << c.softId;
    } else {
      EXPECT_EQ(SoftIconPath(L"C:\\Suite", c.softId, none), c.path) << c.softId;
    }
  }
  // The five XML special characters are escaped, and & is escaped first so the other entities are
  // not doubled.
  EXPECT_EQ(XmlAttributeText(L"C:\\A&B\\\"x\"<'y'>.png"), L"C:\\A&amp;B\\&quot;x&quot;&lt;&apos;y&apos;&gt;.png");
}

TEST(RowIconTest, AnIconTheSkinLacksIsTheProgramsPngRegisteredOnce) {
  test::ScratchFolder suite;
  const std::wstring png = test::SuiteImageFolder() + L"\\Config\\newui\\themes\\default\\images\\IDI_ICONTITLE.png";
  std::string bytes;
  ASSERT_TRUE(skinhost::ReadFileBytes(png, &bytes));
  // The cached file name holds an '&', so the resolver must handle a soft id that needs escaping
  // in XML.
  suite.WriteFile(L"Sweeper\\IconCache\\my&app.png", bytes);
  const std::wstring cached = suite.Child(L"Sweeper\\IconCache\\my&app.png");
  ComPtr<ISkinRoot> root = EngineRoot();
  ComPtr<IResourceDocument> skin;
  ASSERT_EQ(root->CreateObject(CLSID_ResourceDocument, IID_IResourceDocument, skin.PutVoid()), S_OK);
  // A one-image resource document that maps the key IDR_ITEM_ICON_TEMPFILE to a real png, so that
  // key counts as present in the skin.
  const std::wstring xml = L"<resources><image key=\"IDR_ITEM_ICON_TEMPFILE\" file=\"" + png + L"\"/></resources>";
  ASSERT_EQ(skin->LoadText(xml.c_str()), S_OK);
  ASSERT_EQ(skin->Apply(), S_OK);

  CRowIconResolver icons(root.Get(), suite.path().wstring());
  ListedItem known(1, L"临时文件"), soft(2, L"某程序"), missing(3, L"无图标");
  known.SetIcon(L"IDR_ITEM_ICON_TEMPFILE", L"my&app");
  soft.SetIcon(L"IDR_NOT_IN_THE_SKIN", L"my&app");
  missing.SetIcon(L"IDR_NOT_IN_THE_SKIN", L"nobody");
  // A key the skin has is used as it stands, and the soft id is ignored.
  EXPECT_EQ(icons.KeyFor(known), L"IDR_ITEM_ICON_TEMPFILE");
  // A key the skin lacks falls back to the cached png. The image is registered in the root under
  // its own path, and asking again gives the same key.
  EXPECT_EQ(icons.KeyFor(soft), cached);
  EXPECT_NE(root->GetImage(cached.c_str()), nullptr);
  EXPECT_EQ(icons.KeyFor(soft), cached);
  // For "nobody" neither the cache nor the theme has a file, so the key is empty.
  EXPECT_EQ(icons.KeyFor(missing), L"");  // the theme's file is not there either
}

// FormatCount fills only the first %d. A %% becomes %. Any other specifier, a second %d and a lone
// trailing % are left in the text as they stand.
TEST(FormatCountTest, FillsOneNumberAndShowsAnythingElseAsItStands) {
  struct Case {
    const wchar_t* format;
    const wchar_t* text;
  } cases[] = {
      {L"共发现 %d 项", L"共发现 42 项"},
      {L"%d%%", L"42%"},
      {L"没有数字", L"没有数字"},
      {L"%s 与 %d", L"%s 与 42"},
      {L"%d / %d", L"42 / %d"},
      {L"结尾 %", L"结尾 %"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatCount(c.format, 42), c.text) << c.format;
}

}  // namespace
}  // namespace velamen
