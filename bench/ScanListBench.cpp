// Frame times of the scan list and the detail dialog with many rows, drawn
// by the UI host from the suite image with the skin's own layouts:
//   - filling a scan list with the rows, and its first frame;
//   - scrolling that list a wheel notch, and a page, per frame;
//   - opening the detail dialog on an item with that many traces;
//   - scrolling the dialog a wheel notch, and ten, per frame.
// A frame is the input message and the repaint it causes, both done.
//
//   scanlist_bench <image folder> [rows]   (100,000 rows unless told)
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/UniqueHandle.h"
#include "examine/DetailBase.h"
#include "examine/ExamineItemBase.h"
#include "examine/ScanDetailDlg.h"
#include "examine/ScanList.h"
#include "suitelink/SuitePaths.h"
#include "tests/mainwindow/TestSkin.h"
#include "ui/SkinModalDialog.h"

namespace {

using namespace velamen;

constexpr wchar_t kListTitle[] = L"Velamen Scan List Bench";
constexpr wchar_t kDialogTitle[] = L"Velamen Detail Bench";
constexpr int kFrames = 200;

double Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  ::QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / frequency;
}

// CPU time (user and kernel) a thread has used, in ms. On a busy machine
// the wall clock of a frame counts the waits for a core; this does not.
double CpuMs(HANDLE thread) {
  FILETIME created, exited, kernel, user;
  if (!::GetThreadTimes(thread, &created, &exited, &kernel, &user)) return 0;
  auto ms = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 10000.0; };
  return ms(kernel) + ms(user);
}

// Wall-clock frame times, and the UI thread's CPU time over all of them.
struct Frames {
  std::vector<double> wall;
  double cpu = 0;
};

void Report(const char* what, Frames frames) {
  std::vector<double>& ms = frames.wall;
  if (ms.empty()) {
    std::printf("%-34s no frames\n", what);
    return;
  }
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  std::printf("%-34s wall: mean %6.2f ms median %6.2f p95 %6.2f max %6.2f; UI thread CPU %5.2f ms/frame (%zu frames)\n",
              what, sum / ms.size(), ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back(), frames.cpu / ms.size(),
              ms.size());
}

class BenchItem final : public CExamineItemBase {
 public:
  BenchItem(int id, int details) : CExamineItemBase(id) {
    name_ = details > 0 ? kDialogTitle : L"痕迹 " + std::to_wstring(id);
    icon_ = L"IDR_ITEM_ICON_TEMPFILE";
    level_ = kLevelOptional;
    risk_ = 2;
    SetDescription(L"[.]color=rgb(255,102,51)[/.]发现 " + std::to_wstring(id % 97) + L" 条痕迹");
    for (int i = 0; i < details; ++i) {
      const std::wstring path = L"C:\\Users\\root\\AppData\\Local\\Temp\\trace" + std::to_wstring(i) + L".tmp";
      auto detail = std::make_shared<CDetailBase>(path, path);
      detail->SetChecked(i % 2 == 0);
      AddDetail(detail);
    }
  }
};

// A frame without input: the whole window painted again.
constexpr UINT kRepaintOnly = WM_NULL;

// One frame: the message, then the repaint it asked for.
double Frame(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const double start = Now();
  if (message == kRepaintOnly) ::InvalidateRect(window, nullptr, FALSE);
  else ::SendMessageW(window, message, wParam, lParam);
  ::UpdateWindow(window);
  return Now() - start;
}

LPARAM ScreenPoint(HWND window, int x, int y) {
  POINT point{x, y};
  ::ClientToScreen(window, &point);
  return MAKELPARAM(point.x, point.y);
}

WPARAM Wheel(int notches) { return MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(-notches * WHEEL_DELTA))); }

void BenchList(skinhost::test::EngineLoader& engine, const std::wstring& image, int rows) {
  ScopedWindow window = skinhost::test::CreateTestWindow(kListTitle);
  ComPtr<ILayoutDocument> layout = engine.LayoutFromText(
      LR"(<window size="832,480" background="#FFFFFF"><list id="9" pos="0,0,832,480" anchor="all" groupicon="IDI_GROUP_ICON_OK"/></window>)");
  ComPtr<ISkinElement> top, listElement;
  if (!window || !layout || FAILED(layout->BuildWindow(window.get(), top.Put())) ||
      FAILED(top->FindById(9, listElement.Put()))) {
    std::printf("the list window could not be built\n");
    return;
  }
  ::ShowWindow(window.get(), SW_SHOWNOACTIVATE);
  ::UpdateWindow(window.get());

  std::vector<std::unique_ptr<BenchItem>> items;
  items.reserve(rows);
  for (int i = 0; i < rows; ++i) items.push_back(std::make_unique<BenchItem>(i, 0));
  CScanList list(engine.root(), listElement.Get(), LayoutFolderFor(image) + kScanListRowLayout, image, nullptr);
  const double fillStart = Now();
  list.AddGroup(2, L"可选择清理的隐私痕迹", true);
  for (const auto& item : items) list.AddRow(2, item.get(), true);
  const double filled = Now();
  ::UpdateWindow(window.get());
  const double painted = Now();
  std::printf("%-34s %7.2f ms for %d rows, first frame %7.2f ms\n", "scan list: fill", filled - fillStart, rows,
              painted - filled);

  const LPARAM over = ScreenPoint(window.get(), 416, 240);
  const HANDLE self = ::GetCurrentThread();
  auto run = [&](UINT message, WPARAM wParam) {
    Frames frames;
    const double cpu = CpuMs(self);
    for (int i = 0; i < kFrames; ++i) frames.wall.push_back(Frame(window.get(), message, wParam, over));
    frames.cpu = CpuMs(self) - cpu;
    return frames;
  };
  Report("scan list: repaint, no scroll", run(kRepaintOnly, 0));
  Report("scan list: scroll a notch", run(WM_MOUSEWHEEL, Wheel(1)));
  Report("scan list: scroll ten notches", run(WM_MOUSEWHEEL, Wheel(10)));
}

void BenchDialog(skinhost::test::EngineLoader& engine, const std::wstring& image, int rows) {
  BenchItem item(1, rows);
  CScanDetailDlg dialog(engine.root(), item, LayoutFolderFor(image), image, [](IExamineItem&) {});
  std::atomic<double> opened{0};
  Frames repaint, notch, jump;
  HANDLE uiThread = nullptr;
  ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &uiThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
  const ScopedHandle uiThreadHandle(uiThread);
  const double start = Now();
  std::thread user([&] {
    HWND window = nullptr;
    while (window == nullptr || !::IsWindowVisible(window)) {
      ::Sleep(1);
      window = ::FindWindowW(kSkinDialogClass, kDialogTitle);
    }
    ::UpdateWindow(window);
    opened = Now() - start;
    RECT client{};
    ::GetClientRect(window, &client);
    const LPARAM overList = ScreenPoint(window, client.right / 2, client.bottom / 2);
    auto run = [&](Frames& frames, UINT message, WPARAM wParam) {
      const double cpu = CpuMs(uiThread);
      for (int i = 0; i < kFrames; ++i) frames.wall.push_back(Frame(window, message, wParam, overList));
      frames.cpu = CpuMs(uiThread) - cpu;
    };
    run(repaint, kRepaintOnly, 0);
    run(notch, WM_MOUSEWHEEL, Wheel(1));
    run(jump, WM_MOUSEWHEEL, Wheel(10));
    ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
  dialog.DoModal(nullptr);
  user.join();
  std::printf("%-34s %7.2f ms to the first frame with %d rows\n", "detail dialog: open", opened.load(), rows);
  Report("detail dialog: repaint, no scroll", repaint);
  Report("detail dialog: scroll a notch", notch);
  Report("detail dialog: scroll ten notches", jump);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: scanlist_bench <image folder> [rows]\n");
    return 64;
  }
  const std::wstring image = argv[1];
  const int rows = argc > 2 ? std::max(1, _wtoi(argv[2])) : 100000;
  skinhost::test::EngineLoader engine;
  if (!test::LoadTestSkin(engine, image)) {
    std::fprintf(stderr, "the UI host or the skin could not be loaded from the image\n");
    return 5;
  }
  BenchList(engine, image, rows);
  BenchDialog(engine, image, rows);
  return 0;
}
