// The detail dialog end to end: the UI host from the suite image, the
// skin's own layouts, and a second thread that drives the open dialog as
// the page and the user would (wheel messages, the page's fix messages,
// clicks through automation) and reads what it shows through the
// automation snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/UniqueHandle.h"
#include "examine/DetailBase.h"
#include "examine/ExamineItemBase.h"
#include "examine/ScanDetailDlg.h"
#include "suitelink/SuitePaths.h"
#include "tests/mainwindow/TestSkin.h"
#include "tests/ui/Screenshot.h"
#include "tests/support/SuiteImage.h"
#include "ui/SkinModalDialog.h"
#include "ui/UiRoot.h"

namespace velamen {
namespace {

constexpr int kRows = 100000;
constexpr wchar_t kTitle[] = L"Velamen Detail Test";

std::wstring TracePath(int index) { return L"C:\\traces\\file" + std::to_wstring(index) + L".tmp"; }

// An item that found kRows traces; every third one is left unchecked.
class TraceItem final : public CExamineItemBase {
 public:
  TraceItem() : CExamineItemBase(20) {
    name_ = kTitle;
    icon_ = L"IDR_ITEM_ICON_TEMPFILE";
    level_ = kLevelOptional;
    risk_ = 2;
    for (int i = 0; i < kRows; ++i) {
      auto detail = std::make_shared<CDetailBase>(TracePath(i), TracePath(i));
      detail->SetChecked(i % 3 != 0);
      AddDetail(detail);
    }
  }
  // What a clean does: the checked rows go, the item is fixed.
  void Clean() {
    RemoveCheckedDetails();
    fixed_ = true;
    risk_ = 0;
  }
};

struct Shown {
  std::wstring text;
  LONG check = -1;
  DWORD style = 0;
  RECT screen{};
};

// What the dialog shows now, by element id (the last shown element with the
// id wins) and the rows' texts top to bottom.
struct Snapshot {
  std::vector<std::pair<LONG, Shown>> elements;
  std::vector<Shown> rows;
  std::vector<Shown> rowChecks;

  const Shown* Find(LONG id) const {
    const Shown* found = nullptr;
    for (const auto& [elementId, shown] : elements) {
      if (elementId == id) found = &shown;
    }
    return found;
  }
  std::wstring Text(LONG id) const { return Find(id) ? Find(id)->text : L"(not shown)"; }
  bool Disabled(LONG id) const { return Find(id) && (Find(id)->style & kSkinStyleDisabled) != 0; }
};

Snapshot Take(ISkinAutomation* automation, HWND window) {
  Snapshot result;
  ComPtr<IElementSnapshot> snapshot;
  if (FAILED(automation->Snapshot(window, snapshot.Put()))) return result;
  for (UINT i = 0; i < snapshot->GetCount(); ++i) {
    SkinElementInfo info{};
    if (!snapshot->GetInfo(i, &info) || !info.shown) continue;
    wchar_t text[512] = {};
    snapshot->GetText(i, text, ARRAYSIZE(text));
    const Shown shown{text, info.check, info.style, info.screenRect};
    result.elements.emplace_back(info.id, shown);
    if (info.id == kScanDetailRowTextId) result.rows.push_back(shown);
    if (info.id == kScanDetailRowCheckId) result.rowChecks.push_back(shown);
  }
  auto byTop = [](const Shown& a, const Shown& b) { return a.screen.top < b.screen.top; };
  std::sort(result.rows.begin(), result.rows.end(), byTop);
  std::sort(result.rowChecks.begin(), result.rowChecks.end(), byTop);
  return result;
}

class ScanDetailDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image_ = test::SuiteImageFolder();
    ASSERT_FALSE(image_.empty());
    ASSERT_TRUE(test::LoadTestSkin(loader_, image_));
    // The dialog centres on its owner: a window in the top left corner keeps
    // it clear of where the real-input tests click.
    owner_.reset(::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 700, 560, nullptr, nullptr,
                                   nullptr, nullptr));
    ASSERT_TRUE(owner_);
  }
  void TearDown() override { PublishProcessUiRoot(nullptr); }

  skinhost::test::EngineLoader loader_;
  std::wstring image_;
  ScopedWindow owner_;
};

TEST_F(ScanDetailDlgTest, AHundredThousandRowsScrollToTheEndAndFollowTheFix) {
  TraceItem item;
  std::atomic<int> fixRequests{0};
  CScanDetailDlg dialog(loader_.root(), item, LayoutFolderFor(image_), image_, [&](IExamineItem&) { ++fixRequests; });

  Snapshot opened, scrolled, fixing, fixed;
  HRESULT fixWhileFixing = S_OK;
  bool closed = false;
  std::thread user([&] {
    HWND window = nullptr;
    for (int i = 0; i < 400 && window == nullptr; ++i, ::Sleep(25)) {
      const HWND found = ::FindWindowW(kSkinDialogClass, kTitle);
      if (found != nullptr && ::IsWindowVisible(found)) window = found;
    }
    if (window == nullptr) return;
    ISkinAutomation* automation = loader_.automation();
    opened = Take(automation, window);
    // The action asks the page for a fix (the click runs on the dialog's thread).
    automation->ClickById(window, kScanDetailActionId);
    for (int i = 0; i < 1000 && fixRequests == 0; ++i) ::Sleep(5);
    // The wheel over the dialog's header, away from the list: the dialog
    // hands it to its list. Sent, so each is done before the next.
    const Shown* name = opened.Find(kScanDetailNameId);
    if (name == nullptr) return;
    const LPARAM over = MAKELPARAM((name->screen.left + name->screen.right) / 2, (name->screen.top + name->screen.bottom) / 2);
    constexpr short kNotches = 273;  // as far as one wheel message reaches
    for (int i = 0; i < 300; ++i) {
      ::SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-kNotches * WHEEL_DELTA)), over);
    }
    scrolled = Take(automation, window);
    test::SaveWindowScreenshot(window, L"scan-detail-end");
    ::SendMessageW(window, kScanDetailFixBegin, 0, 0);
    fixing = Take(automation, window);
    fixWhileFixing = automation->ClickById(window, kScanDetailActionId);
    item.Clean();
    ::SendMessageW(window, kScanDetailFixEnd, 0, 0);
    fixed = Take(automation, window);
    closed = SUCCEEDED(automation->ClickById(window, kScanDetailCloseId));
  });
  const INT_PTR result = dialog.DoModal(owner_.get());
  user.join();

  ASSERT_TRUE(closed);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(opened.Text(kScanDetailCountId), L"共发现 100000 项");
  ASSERT_FALSE(opened.rows.empty());
  EXPECT_EQ(opened.rows.front().text, TracePath(0));
  EXPECT_EQ(opened.Text(kScanDetailActionId), L"IDS_SCAN_DETAIL_FIX");
  EXPECT_FALSE(opened.Disabled(kScanDetailActionId));

  // Only a screenful exists, and the last of it is the last trace.
  ASSERT_FALSE(scrolled.rows.empty());
  EXPECT_LT(scrolled.rows.size(), 20u);
  EXPECT_EQ(scrolled.rows.back().text, TracePath(kRows - 1));
  EXPECT_EQ(scrolled.rows[scrolled.rows.size() - 2].text, TracePath(kRows - 2));
  ASSERT_EQ(scrolled.rowChecks.size(), scrolled.rows.size());
  EXPECT_EQ(scrolled.rowChecks.back().check, kUnchecked);  // 99999: a multiple of 3
  EXPECT_EQ(scrolled.rowChecks[scrolled.rows.size() - 2].check, kChecked);
  EXPECT_EQ(fixRequests, 1);

  EXPECT_EQ(fixing.Text(kScanDetailActionId), L"IDS_SCAN_DETAIL_FIXING");
  EXPECT_TRUE(fixing.Disabled(kScanDetailActionId));
  EXPECT_EQ(fixWhileFixing, E_INVALIDARG);  // a disabled control takes no click

  // After the fix the rows are walked again: only the unchecked third is left.
  EXPECT_EQ(fixed.Text(kScanDetailCountId), L"共发现 33334 项");
  EXPECT_EQ(fixed.Text(kScanDetailActionId), L"IDS_SCAN_DETAIL_FIXED");
  ASSERT_FALSE(fixed.rows.empty());
  EXPECT_EQ(fixed.rows.back().text, TracePath(kRows - 1));
  EXPECT_EQ(fixed.rows[fixed.rows.size() - 2].text, TracePath(kRows - 4));
}

}  // namespace
}  // namespace velamen
