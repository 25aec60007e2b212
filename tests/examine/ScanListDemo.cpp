// A scan list in a window of its own for the real-input test (driven by
// tests/skinhost/real-input.sh): it asks the automation snapshot where the
// check box of the second item's row is, prints that point in client
// coordinates, and waits for the click.
//
//   scanlist_demo checkbox <image folder>
//     0 when the click unchecked exactly that item and its detail rows and
//       the page heard of it once; 1 when anything else happened; 2 when no
//       click came; 3 when the row could not be found; 5 when the host or
//       the skin could not be loaded.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "examine/DetailBase.h"
#include "examine/ExamineItemBase.h"
#include "examine/ScanList.h"
#include "suitelink/SuitePaths.h"
#include "tests/mainwindow/TestSkin.h"

namespace {

using namespace velamen;
using skinhost::test::PumpUntil;

// ASCII: the script finds the window by this title.
constexpr wchar_t kTitle[] = L"Velamen Scan List Demo";
constexpr LONG kListId = 9;
constexpr DWORD kWaitMs = 30000;

constexpr wchar_t kLayout[] = LR"(
<window size="832,360" background="#FFFFFF" border="#C9D3CE">
  <list id="9" pos="0,0,832,360" anchor="all" groupicon="IDI_GROUP_ICON_OK"/>
</window>)";

class DemoItem final : public CExamineItemBase {
 public:
  DemoItem(int id, const wchar_t* name, const wchar_t* icon, int details) : CExamineItemBase(id) {
    name_ = name;
    icon_ = icon;
    level_ = kLevelImportant;
    risk_ = kLevelImportant;
    SetDescription(L"[.]color=rgb(255,102,51)[/.]发现 " + std::to_wstring(details) + L" 条痕迹");
    for (int i = 0; i < details; ++i) {
      auto detail = std::make_shared<CDetailBase>(L"C:\\trace\\" + std::to_wstring(i), L"C:\\trace\\" + std::to_wstring(i));
      detail->SetChecked(true);
      AddDetail(detail);
    }
  }
  bool AllDetails(bool checked) const {
    for (int i = 0; i < GetDetailCount(); ++i) {
      if (GetDetail(i)->IsChecked() != checked) return false;
    }
    return true;
  }
};

class Page final : public IScanListItemCallback {
 public:
  void OnScanRowOpen(CScanListItem&) override { ++others; }
  void OnScanRowAction(CScanListItem&) override { ++others; }
  void OnScanRowChecked(IExamineItem& item) override { checked.push_back(&item); }
  void OnScanRowDoubleClick(CScanListItem&) override { ++others; }
  std::vector<IExamineItem*> checked;
  int others = 0;
};

// The centre of the check box in the row that shows `name`, in the window's
// client coordinates, from the automation snapshot.
bool CheckBoxOf(ISkinAutomation* automation, HWND window, const std::wstring& name, POINT* center) {
  ComPtr<IElementSnapshot> snapshot;
  if (FAILED(automation->Snapshot(window, snapshot.Put()))) return false;
  std::wstring rowPath;
  for (UINT i = 0; i < snapshot->GetCount() && rowPath.empty(); ++i) {
    SkinElementInfo info{};
    wchar_t text[128] = {}, path[64] = {};
    snapshot->GetText(i, text, ARRAYSIZE(text));
    if (!snapshot->GetInfo(i, &info) || !info.shown || info.id != kScanRowNameId || name != text) continue;
    snapshot->GetPath(i, path, ARRAYSIZE(path));
    rowPath = path;
    rowPath.erase(rowPath.find_last_of(L'/') + 1);
  }
  if (rowPath.empty()) return false;
  for (UINT i = 0; i < snapshot->GetCount(); ++i) {
    SkinElementInfo info{};
    wchar_t path[64] = {};
    snapshot->GetPath(i, path, ARRAYSIZE(path));
    if (!snapshot->GetInfo(i, &info) || !info.shown || info.id != kScanRowCheckId ||
        std::wstring(path).rfind(rowPath, 0) != 0) {
      continue;
    }
    *center = POINT{(info.screenRect.left + info.screenRect.right) / 2, (info.screenRect.top + info.screenRect.bottom) / 2};
    return ::ScreenToClient(window, center) != FALSE;
  }
  return false;
}

int RunCheckBox(skinhost::test::EngineLoader& engine, const std::wstring& image) {
  ScopedWindow window = skinhost::test::CreateTestWindow(kTitle);
  ComPtr<ILayoutDocument> layout = engine.LayoutFromText(kLayout);
  ComPtr<ISkinElement> top;
  if (!window || !layout || FAILED(layout->BuildWindow(window.get(), top.Put()))) return 5;
  ComPtr<ISkinElement> listElement;
  if (FAILED(top->FindById(kListId, listElement.Put()))) return 5;
  // Low on the screen, away from where the other tests open their windows.
  ::SetWindowPos(window.get(), HWND_TOP, 60, 600, 0, 0, SWP_NOSIZE);
  ::ShowWindow(window.get(), SW_SHOWNORMAL);

  DemoItem temp(2, L"临时文件", L"IDR_ITEM_ICON_TEMPFILE", 3);
  DemoItem pictures(1, L"网页图片", L"IDR_ITEM_ICON_NETPIC", 4);
  DemoItem videos(3, L"网页视频", L"IDR_ITEM_ICON_FILM", 2);
  Page page;
  CScanList list(engine.root(), listElement.Get(), LayoutFolderFor(image) + kScanListRowLayout, image, &page);
  list.AddGroup(1, L"建议一键修复的隐私风险", true);
  for (DemoItem* item : {&temp, &pictures, &videos}) list.AddRow(1, item, true);

  POINT target{};
  bool found = false;
  PumpUntil([&] { return found = CheckBoxOf(engine.automation(), window.get(), L"网页图片", &target); }, 5000);
  if (!found) return 3;
  std::printf("click-at %ld %ld %ls\n", target.x, target.y, kTitle);
  std::fflush(stdout);

  if (!PumpUntil([&] { return !page.checked.empty() || page.others != 0; }, kWaitMs)) return 2;
  PumpUntil([] { return false; }, 300);  // anything else the click set off
  const bool exact = page.checked.size() == 1 && page.checked[0] == &pictures && page.others == 0 &&
                     !pictures.IsChecked() && pictures.AllDetails(false) && temp.IsChecked() && temp.AllDetails(true) &&
                     videos.IsChecked() && !list.FindRow(&pictures)->IsChecked();
  std::printf("heard %zu checked, %d other; item %d\n", page.checked.size(), page.others, pictures.IsChecked() ? 1 : 0);
  return exact ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 || std::wstring(argv[1]) != L"checkbox") {
    std::fprintf(stderr, "usage: scanlist_demo checkbox <image folder>\n");
    return 64;
  }
  const std::wstring image = argv[2];
  skinhost::test::EngineLoader engine;
  if (!test::LoadTestSkin(engine, image)) return 5;
  return RunCheckBox(engine, image);
}
