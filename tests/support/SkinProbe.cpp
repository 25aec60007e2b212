// Tells the test scripts that click with real X input where a skinned
// window's parts are on the screen, through the UI host's automation
// snapshot, so that no script assumes a pixel position. Every query waits
// until what it names is there (the window visible, the element shown, the
// state reached), then has the window paint at once, so that a screenshot
// taken next shows what the answer describes.
//
//   skin_probe <image folder, Windows path> <window class> <title|-> <query>
//     rect <id>        the shown element with the id (decimal or 0x hex)
//     tab <n>          the n-th tab item, from 0
//     selected <n>     the n-th tab item, once it is the selected one
//     window           the window itself
//     moving           the window, once a move loop runs on its thread
//     still            the window, once no move loop runs on its thread
//
// Prints "left top right bottom" in screen pixels and exits 0; exits 1 when
// the wait ran out, 2 when the UI host could not be loaded, 64 on bad usage.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>

#include "tests/skinhost/EngineLoader.h"

namespace {

using velamen::ComPtr;
using velamen::IElementSnapshot;
using velamen::ISkinAutomation;
using velamen::SkinElementInfo;

constexpr DWORD kWaitMs = 30000;
constexpr DWORD kPollMs = 20;
constexpr int kTimedOut = 1;
constexpr int kNoHost = 2;
constexpr int kUsage = 64;

using Query = std::function<std::optional<RECT>(HWND window)>;
// The snapshot index of the element a query names, or -1.
using Finder = std::function<LONG(IElementSnapshot* snapshot)>;

std::optional<RECT> ShownElement(ISkinAutomation* automation, HWND window, const Finder& find) {
  ComPtr<IElementSnapshot> snapshot;
  if (FAILED(automation->Snapshot(window, snapshot.Put()))) return std::nullopt;
  const LONG index = find(snapshot.Get());
  SkinElementInfo info{};
  if (index < 0 || !snapshot->GetInfo(static_cast<UINT>(index), &info) || !info.shown) return std::nullopt;
  return info.screenRect;
}

// The n-th tab item; only while it is the selected one when asked.
LONG TabItem(IElementSnapshot* snapshot, long n, bool selected) {
  long seen = -1;
  for (UINT i = 0; i < snapshot->GetCount(); ++i) {
    wchar_t kind[32] = {};
    snapshot->GetKind(i, kind, ARRAYSIZE(kind));
    if (std::wstring(kind) != L"tabitem" || ++seen != n) continue;
    SkinElementInfo info{};
    const bool isSelected = snapshot->GetInfo(i, &info) && (info.style & velamen::kSkinStyleSelected) != 0;
    return !selected || isSelected ? static_cast<LONG>(i) : -1;
  }
  return -1;
}

std::optional<RECT> WindowRect(HWND window) {
  RECT rect{};
  if (!::GetWindowRect(window, &rect)) return std::nullopt;
  return rect;
}

bool InMoveLoop(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) &&
         (info.flags & GUI_INMOVESIZE) != 0;
}

std::optional<Query> ParseQuery(int argc, wchar_t** argv, ISkinAutomation* automation) {
  const std::wstring name = argv[4];
  const long number = argc > 5 ? std::wcstol(argv[5], nullptr, 0) : -1;
  if (name == L"window" && argc == 5) return Query(&WindowRect);
  if (name == L"moving" && argc == 5) {
    return Query([](HWND w) { return InMoveLoop(w) ? WindowRect(w) : std::nullopt; });
  }
  if (name == L"still" && argc == 5) {
    return Query([](HWND w) { return InMoveLoop(w) ? std::nullopt : WindowRect(w); });
  }
  if (argc != 6) return std::nullopt;
  if (name == L"rect") {
    return Query([=](HWND w) {
      return ShownElement(automation, w, [=](IElementSnapshot* s) { return s->FindById(number); });
    });
  }
  if (name == L"tab" || name == L"selected") {
    const bool selected = name == L"selected";
    return Query([=](HWND w) {
      return ShownElement(automation, w, [=](IElementSnapshot* s) { return TabItem(s, number, selected); });
    });
  }
  return std::nullopt;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: skin_probe <image folder> <window class> <title|-> rect <id>|tab <n>|"
                         "selected <n>|window|moving|still\n");
    return kUsage;
  }
  velamen::skinhost::test::EngineLoader engine;
  if (!engine.Load(argv[1])) {
    std::fprintf(stderr, "skin_probe: the UI host in %ls could not be loaded\n", argv[1]);
    return kNoHost;
  }
  const std::optional<Query> query = ParseQuery(argc, argv, engine.automation());
  if (!query) {
    std::fprintf(stderr, "skin_probe: unknown query\n");
    return kUsage;
  }
  const wchar_t* title = std::wcscmp(argv[3], L"-") == 0 ? nullptr : argv[3];
  const ULONGLONG deadline = ::GetTickCount64() + kWaitMs;
  for (;;) {
    const HWND window = ::FindWindowW(argv[2], title);
    if (window != nullptr && ::IsWindowVisible(window)) {
      if (const std::optional<RECT> rect = (*query)(window)) {
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        std::printf("%ld %ld %ld %ld\n", rect->left, rect->top, rect->right, rect->bottom);
        return 0;
      }
    }
    if (::GetTickCount64() >= deadline) break;
    ::Sleep(kPollMs);
  }
  std::fprintf(stderr, "skin_probe: %ls %ls: not there within %lu ms\n", argv[4], argc > 5 ? argv[5] : L"",
               static_cast<unsigned long>(kWaitMs));
  return kTimedOut;
}
