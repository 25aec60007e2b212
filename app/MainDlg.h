#pragma once
// The program's main window: a caption-less skinned window whose left strip
// holds one tab item per function page. It watches the resident tray
// process and passes protection-state changes to the pages.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FunctionManager.h"
#include "app/MainWindowRun.h"
#include "suitelink/SuiteMessages.h"
#include "ui/SiteUIBase.h"
#include "common/ComPtr.h"
#include "common/UniqueHandle.h"
#include "common/WindowBase.h"
#include "suite/skinhost/SkinHost.h"

namespace velamen {

// The program's icon resource, which the window shows in the task bar.
inline constexpr WORD kProgramIconId = 107;

// Control ids of the main layout.
inline constexpr LONG kMainTabStripId = 0x47B;
inline constexpr LONG kMainCloseButtonId = 0x550;
inline constexpr LONG kMainMinimizeButtonId = 0x552;

// Timers of the main window.
inline constexpr UINT_PTR kTrayExitCheckTimer = 2;
inline constexpr UINT kTrayExitGraceMs = 1000;
inline constexpr UINT_PTR kTrayRetryTimer = 1314;
inline constexpr UINT kTrayRetryIntervalMs = 10000;
inline constexpr int kTrayRetryLimit = 20;

// What the main window is built from.
// The UI root is the process's (ProcessUiRoot), published before the window is created.
struct MainDlgEnvironment {
  std::wstring layoutFolder;  // the skin's layout folder, ending in a separator
  bool trayStartedByThisRun = false;
  // Registers the file-privacy component with the tray; runs on a short-lived thread.
  std::function<void()> registerWithTray;
  PageFactory makePages = &MakeStandardPages;
};

class CMainDlg final : public MainWindow, private WindowBase, private CSiteUIBase, private ISiteEvents {
 public:
  explicit CMainDlg(MainDlgEnvironment environment);
  ~CMainDlg() override;
  CMainDlg(const CMainDlg&) = delete;
  CMainDlg& operator=(const CMainDlg&) = delete;

  HWND Create(MessageLoop& loop) override;

  HWND window() const { return hwnd(); }
  // Null before the window is created and after it closed.
  CFunctionManager* functions() const { return functions_.get(); }

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept override;
  bool OnCreate();
  void SetIcons();
  void RemoveCaption();
  void StartTrayRegistration();
  void ApplyLayoutResources(const std::wstring& layoutPath);
  void ConnectControls();
  void BuildTabStrip(ISkinElement* stripElement);
  void CenterWindow();
  void OnClose();
  LRESULT OnTrayExit();
  void OnTimer(UINT_PTR timer);
  LRESULT OnNotify(const SkinNotify* notify, ISkinElement* source);

  // ISiteEvents: the window's own object, never freed through Release.
  HRESULT __stdcall QueryInterface(REFIID iid, void** object) override;
  ULONG __stdcall AddRef() override { return 1; }
  ULONG __stdcall Release() override { return 1; }
  LONG __stdcall OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) override;

  MainDlgEnvironment environment_;
  std::unique_ptr<CFunctionManager> functions_;
  ComPtr<ITabStrip> tabs_;
  ComPtr<ISkinElement> tabStripElement_;
  UINT trayExitMessage_ = 0;
  DWORD trayExitCheckTick_ = 0;  // 0: no check running
  UINT trayRetryMessage_ = 0;
  int trayRetryCount_ = 0;
  ComPtr<ISkinRoot> uiRoot_;
};

}  // namespace velamen
