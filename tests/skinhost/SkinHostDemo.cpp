// A skinned window (or the proxy's message box over it) for tests that click
// with real X input: it prints where to click, in client coordinates of the
// window to click, and reports what its event sink heard.
//
//   skinhost_demo window <image folder>   exit 0 when exactly WM_COMMAND 1153 was heard
//   skinhost_demo msgbox <image folder>   exit code = the box's answer
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>

#include "EngineLoader.h"
#include "RecordingSink.h"

namespace {

using velamen::ComPtr;
using namespace velamen::skinhost::test;

constexpr wchar_t kWindowTitle[] = L"SkinHost Demo";
constexpr wchar_t kBoxTitle[] = L"SkinHost Demo Box";
constexpr LONG kScanButton = 1153;
constexpr LONG kSecondBoxButton = 1006;
constexpr DWORD kWaitMs = 30000;

// Prints the centre of an element, relative to the window's client area.
bool AnnounceTarget(velamen::ISkinAutomation* automation, HWND window, LONG id, const wchar_t* title) {
  ComPtr<velamen::IElementSnapshot> snapshot;
  if (FAILED(automation->Snapshot(window, snapshot.Put()))) return false;
  velamen::SkinElementInfo info{};
  if (!snapshot->GetInfo(static_cast<UINT>(snapshot->FindById(id)), &info) || !info.shown) return false;
  POINT center{(info.screenRect.left + info.screenRect.right) / 2, (info.screenRect.top + info.screenRect.bottom) / 2};
  ::ScreenToClient(window, &center);
  std::printf("click-at %ld %ld %ls\n", center.x, center.y, title);
  std::fflush(stdout);
  return true;
}

int RunWindow(EngineLoader& engine, HWND window, velamen::ISkinElement* top) {
  RecordingSink sink;
  velamen::SkinEventConnection connection(top, &sink);
  if (!PumpUntil([&] { return AnnounceTarget(engine.automation(), window, kScanButton, kWindowTitle); }, kWaitMs)) {
    return 3;
  }
  if (!PumpUntil([&] { return !sink.heard.empty(); }, kWaitMs)) return 2;
  PumpUntil([] { return false; }, 300);
  for (const HeardEvent& e : sink.heard) std::printf("heard %u %lu\n", e.message, static_cast<unsigned long>(e.wParam));
  const bool exact = sink.heard.size() == 1 && sink.heard[0].message == WM_COMMAND && sink.heard[0].wParam == kScanButton;
  return exact ? 0 : 1;
}

int RunBox(EngineLoader& engine, const std::wstring& imageFolder, HWND owner) {
  if (!engine.LoadProxy(imageFolder)) return 4;
  ComPtr<velamen::IMessageBoxService> service;
  if (FAILED(engine.proxy()->GetMessageBoxService(service.Put()))) return 4;
  std::thread announcer([&] {
    for (int i = 0; i < 400; ++i, ::Sleep(25)) {
      const HWND box = ::FindWindowW(L"SkinHostMessageBox", kBoxTitle);
      if (box != nullptr && AnnounceTarget(engine.automation(), box, kSecondBoxButton, kBoxTitle)) return;
    }
  });
  const INT result = service->ShowMessageBox(owner, L"移除后将不再信任相应的程序，确定要移除吗？", kBoxTitle,
                                             MB_OKCANCEL | MB_ICONQUESTION, 0, 0, 0);
  announcer.join();
  std::printf("result %d\n", result);
  return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: skinhost_demo window|msgbox <image folder>\n");
    return 64;
  }
  const std::wstring mode = argv[1];
  const std::wstring imageFolder = argv[2];
  EngineLoader engine;
  if (!engine.Load(imageFolder) || !engine.ApplySkin(TestSkinFile(L"resources.xml"))) return 5;
  velamen::ScopedWindow window = CreateTestWindow(kWindowTitle);
  ComPtr<velamen::ILayoutDocument> layout = engine.LayoutFromFile(TestSkinFile(L"demo.xml"));
  ComPtr<velamen::ISkinElement> top;
  if (!window || !layout || FAILED(layout->BuildWindow(window.get(), top.Put()))) return 5;
  ::ShowWindow(window.get(), SW_SHOW);
  ::SetForegroundWindow(window.get());
  ::UpdateWindow(window.get());
  if (mode == L"window") return RunWindow(engine, window.get(), top.Get());
  if (mode == L"msgbox") return RunBox(engine, imageFolder, window.get());
  return 64;
}
