// The main window in a process of its own, for the tests that need one:
//   mainwindow_host <image folder> window      runs the main window with the
//       program's pages (a second run brings the first to the front and ends
//       with 3)
//   mainwindow_host <image folder> broadcast <message name>
//       broadcasts the registered message to every top-level window
#include <windows.h>

#include <string>

#include "app/MainDlg.h"
#include "app/SingleInstance.h"
#include "ui/SkinPaths.h"
#include "ui/UiRoot.h"
#include "tests/mainwindow/TestSkin.h"

namespace {

constexpr int kUsage = 2;
constexpr int kSecondRun = 3;
constexpr int kNoSkin = 4;

int RunWindow(const std::wstring& image) {
  if (!velamen::ClaimSingleInstance()) return kSecondRun;
  velamen::skinhost::test::EngineLoader loader;
  if (!velamen::test::LoadTestSkin(loader, image)) return kNoSkin;
  velamen::MainDlgEnvironment environment;
  environment.layoutFolder = velamen::LayoutFolderFor(image);
  const int code =
      velamen::RunMainWindow(SW_SHOW, std::make_unique<velamen::CMainDlg>(std::move(environment)));
  velamen::PublishProcessUiRoot(nullptr);
  return code;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return kUsage;
  const std::wstring mode = argv[2];
  if (mode == L"window") return RunWindow(argv[1]);
  if (mode == L"broadcast" && argc >= 4) {
    return ::PostMessageW(HWND_BROADCAST, ::RegisterWindowMessageW(argv[3]), 0, 0) ? 0 : 1;
  }
  return kUsage;
}
