// A skinned box of the program for tests that click with real X input
// (driven by tests/skinhost/real-input.sh): it prints where the box's second
// button is, in client coordinates, and exits with the box's answer.
//
//   ui_demo sitebox <image folder>   the general box (OK, Cancel): 2 when Cancel is clicked
//   ui_demo confirm <image folder>   the confirmation dialog: 2 when Cancel is clicked
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>

#include "ImageTrustSources.h"
#include "ui/MessageBoxDlg.h"
#include "ui/ResourceManager.h"
#include "ui/SiteUIMsgBox.h"
#include "ui/UiHost.h"
#include "ui/UiRoot.h"

namespace {

using namespace velamen;

// ASCII: the script finds the window by this title through the console.
constexpr wchar_t kTitle[] = L"Velamen Demo Box";

// Once the box shows the element, prints its centre relative to the box's
// client area.
void AnnounceTarget(ISkinAutomation* automation, LONG id) {
  for (int i = 0; i < 600; ++i, ::Sleep(50)) {
    const HWND box = ::FindWindowW(kSkinDialogClass, kTitle);
    if (box == nullptr || !::IsWindowVisible(box)) continue;
    ComPtr<IElementSnapshot> snapshot;
    SkinElementInfo info{};
    const LONG index = SUCCEEDED(automation->Snapshot(box, snapshot.Put())) ? snapshot->FindById(id) : -1;
    if (index < 0 || !snapshot->GetInfo(static_cast<UINT>(index), &info) || !info.shown) continue;
    POINT center{(info.screenRect.left + info.screenRect.right) / 2, (info.screenRect.top + info.screenRect.bottom) / 2};
    ::ScreenToClient(box, &center);
    std::printf("click-at %ld %ld %ls\n", center.x, center.y, kTitle);
    std::fflush(stdout);
    return;
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ui_demo sitebox|confirm <image folder>\n");
    return 64;
  }
  const std::wstring mode = argv[1];
  const std::wstring image = argv[2];
  test::ImageTrustSources sources(image);
  if (!LoadUiHost(image, sources) || !MainResMgr().Init(LoadedUiRoot().Get(), image, sources)) return 5;
  ComPtr<ISkinAutomation> automation;
  if (FAILED(ProcessUiRoot()->QueryInterface(IID_ISkinAutomation, automation.PutVoid()))) return 5;
  const bool confirm = mode == L"confirm";
  std::thread announcer([&] { AnnounceTarget(automation.Get(), confirm ? kMessageBoxDlgCancelId : 1006); });
  INT_PTR result = 0;
  if (confirm) {
    result = CMessageBoxDlg(kTitle, L"确定要删除选中的防护记录吗？删除后无法恢复。").DoModal(nullptr);
  } else {
    CSiteUIMsgBox box(kTitle, L"移除后将不再信任该程序，确定要移除吗？", MB_OKCANCEL | MB_ICONQUESTION);
    result = box.DoModal();
  }
  announcer.join();
  std::printf("result %d\n", static_cast<int>(result));
  return static_cast<int>(result);
}
