/*
 * Implements the main window. On WM_CREATE it builds the skinned layout, starts tray registration
 * on a worker thread, makes the function manager and wires up the close, minimise and tab-strip
 * events. Tab selection notifications reach the manager through OnSiteEvent and OnNotify, and
 * protection-state broadcasts refresh the pages. Two timers share the window: one checks after a
 * grace period whether the tray really exited, and the other retries registration with a tray
 * started by this run. Closing disconnects events, destroys the pages and the window, and then
 * posts the quit.
 */
#include "app/MainDlg.h"

#include "app/AppModule.h"
#include "guard/ProtectionStateService.h"
#include "ui/SkinPaths.h"
#include "ui/UiRoot.h"
#include "suite/reririd/TrayContract.h"
#include "suitelink/SuitePaths.h"

namespace velamen {
namespace {

constexpr DWORD kWindowStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_MINIMIZEBOX;
constexpr wchar_t kMouseWheelEvent[] = L"OnMouseWheel";
// Asks the main window to register the file-privacy component with the tray again.
constexpr UINT kTrayRetryMessage = WM_APP + 0x131;

// Falls back to the executable's own module when the app module has no instance recorded.
HINSTANCE ModuleInstance() {
  const HINSTANCE instance = AppModule::Instance().instance();
  return instance != nullptr ? instance : ::GetModuleHandleW(nullptr);
}

bool TrayWindowExists() { return ::FindWindowW(tray::kTrayWindowClass, nullptr) != nullptr; }

// The host accepts a theme path without looking at the disk; any other path
// counts when the file can be opened or exists but refuses access.
bool IsUsableLayoutPath(const std::wstring& path) {
  std::wstring upper = path;
  ::CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  if (upper.find(L"\\THEMES\\") != std::wstring::npos) return true;
  ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
  // A file that exists but refuses read access still counts as usable.
  return file || ::GetLastError() == ERROR_ACCESS_DENIED;
}

// The main layout read as a resource document, kept for the rest of the
// process. Never released: at exit the engine that made it may be gone.
ComPtr<IResourceDocument>& MainLayoutResources() {
  // The document is heap-allocated and never deleted, so no static destructor releases it at exit.
  static auto* document = new ComPtr<IResourceDocument>();
  return *document;
}

DWORD WINAPI RunTrayRegistration(void* parameter) {
  // Takes ownership of the callback that StartTrayRegistration handed to this thread, and deletes
  // it when the work returns.
  std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(parameter));
  (*work)();
  return 0;
}

}  // namespace

CMainDlg::CMainDlg(MainDlgEnvironment environment) : environment_(std::move(environment)) {}

CMainDlg::~CMainDlg() {
  DisconnectAll();
  functions_.reset();
}

HWND CMainDlg::Create(MessageLoop&) {
  WNDCLASSEXW windowClass{};
  // The skin draws the whole client area; the window colour only shows for
  // the moment before the first paint, and a resize redraws everything.
  windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  windowClass.hInstance = ModuleInstance();
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = kMainWindowClass;
  return CreateBound(windowClass, 0, kWindowStyle, POINT{CW_USEDEFAULT, CW_USEDEFAULT},
                     SIZE{CW_USEDEFAULT, CW_USEDEFAULT}, nullptr);
}

LRESULT CMainDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  const HWND window = hwnd();
  switch (message) {
    case WM_CREATE:
      // Returning -1 makes window creation fail, so a missing UI root or a layout that does not
      // build aborts the whole creation.
      return OnCreate() ? 0 : -1;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_DESTROY:
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_MOUSEWHEEL:
      // Wheel messages are forwarded as a named event with zero parameters to every created page,
      // hidden pages included.
      if (functions_) functions_->RaiseOnCreatedPages(kMouseWheelEvent, 0, 0);
      return 0;
    case kTrayRetryMessage:
      StartTrayRegistration();
      return 0;
    default:
      break;
  }
  // trayExitMessage_ stays 0 until it is registered, and the check on message != 0 keeps message 0
  // from matching it.
  if (message != 0 && message == trayExitMessage_) return OnTrayExit();
  if (message == ProtectStateChangeMessage()) {
    if (functions_) functions_->RefreshProtectionPages();
    return 1;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

bool CMainDlg::OnCreate() {
  SetIcons();
  RemoveCaption();
  uiRoot_ = ProcessUiRoot();
  const std::wstring layoutPath = environment_.layoutFolder + kMainDlgLayout;
  // Tray registration starts only after the layout has built, so a failed create starts no thread.
  if (!uiRoot_ || !BuildFromFile(hwnd(), layoutPath)) return false;
  StartTrayRegistration();
  if (IsUsableLayoutPath(layoutPath)) ApplyLayoutResources(layoutPath);
  functions_ = std::make_unique<CFunctionManager>(hwnd(), uiRoot_.Get(), environment_.layoutFolder,
                                                  environment_.makePages);
  functions_->CreatePages(layoutPath);
  // RegisterWindowMessageW returns the same value in every process that registers this name, so
  // the tray's broadcast arrives as this message.
  trayExitMessage_ = ::RegisterWindowMessageW(tray::kTrayExitMessage);
  ConnectControls();
  CenterWindow();
  ::SetWindowTextW(hwnd(), kProgramDisplayName);
  // Only a tray started by this run may still be coming up, so only then is the retry timer
  // started. KillTimer first clears any timer already running under that id.
  if (environment_.trayStartedByThisRun) {
    ::KillTimer(hwnd(), kTrayRetryTimer);
    ::SetTimer(hwnd(), kTrayRetryTimer, kTrayRetryIntervalMs, nullptr);
  }
  ProtectionStateService::Instance().InitSettings();
  return true;
}

void CMainDlg::SetIcons() {
  const HINSTANCE instance = ModuleInstance();
  const struct {
    WPARAM which;
    int widthMetric;
    int heightMetric;
  } sizes[] = {{ICON_BIG, SM_CXICON, SM_CYICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}};
  for (const auto& size : sizes) {
    // Shared icons: the system frees them with the module.
    const HANDLE icon = ::LoadImageW(instance, MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON,
                                     ::GetSystemMetrics(size.widthMetric), ::GetSystemMetrics(size.heightMetric),
                                     LR_DEFAULTCOLOR | LR_SHARED);
    // The big and small icons are each loaded at the system's metric for that size and applied
    // only if loading succeeded.
    if (icon != nullptr) ::SendMessageW(hwnd(), WM_SETICON, size.which, reinterpret_cast<LPARAM>(icon));
  }
}

void CMainDlg::RemoveCaption() {
  const LONG_PTR style = ::GetWindowLongPtrW(hwnd(), GWL_STYLE);
  // Does nothing when the style already lacks a caption. Otherwise, SWP_FRAMECHANGED makes Windows
  // recompute the frame for the changed style.
  if ((style & WS_CAPTION) == 0) return;
  ::SetWindowLongPtrW(hwnd(), GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
  ::SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainDlg::StartTrayRegistration() {
  if (!environment_.registerWithTray) return;
  // The callback is copied onto the heap so that it outlives this call. If CreateThread fails, the
  // unique_ptr frees it here instead.
  auto work = std::make_unique<std::function<void()>>(environment_.registerWithTray);
  const ScopedHandle thread(::CreateThread(nullptr, 0, &RunTrayRegistration, work.get(), 0, nullptr));
  if (thread) (void)work.release();  // the thread owns it now
}

void CMainDlg::ApplyLayoutResources(const std::wstring& layoutPath) {
  ComPtr<IResourceDocument> document;
  if (FAILED(uiRoot_->CreateObject(CLSID_ResourceDocument, IID_IResourceDocument, document.PutVoid())) ||
      FAILED(document->LoadFile(layoutPath.c_str()))) {
    return;
  }
  // The document is stored only after a successful load, so a failed load leaves any earlier
  // document in place.
  MainLayoutResources() = document;
  // A layout carries no resources of its own unless it declares some.
  (void)document->Apply();
}

void CMainDlg::ConnectControls() {
  const ComPtr<ISkinElement> strip = FindElement(kMainTabStripId);
  tabs_ = FindControl<ITabStrip>(kMainTabStripId, IID_ITabStrip);
  ListenTo(kMainCloseButtonId, this);
  ListenTo(kMainMinimizeButtonId, this);
  // A layout without a strip shows no pages; tab events are then refused.
  if (tabs_) BuildTabStrip(strip.Get());
}

void CMainDlg::BuildTabStrip(ISkinElement* stripElement) {
  tabStripElement_ = ComPtr<ISkinElement>(stripElement);
  functions_->BuildTabItems(tabs_.Get());
  // The strip fills the client area below whatever the layout put above it.
  RECT client{};
  SiteRoot()->GetRect(&client);
  RECT strip{};
  stripElement->GetRect(&strip);
  // Width and height are the client size minus the strip's offset. For example, a client area of
  // 800x600 with the strip at (0,40) gives a strip of 800x560.
  stripElement->SetRect(strip.left, strip.top, (client.right - client.left) - strip.left,
                        (client.bottom - client.top) - strip.top, kAnchorAll);
  CFunctionManager::LayoutTabItems(tabs_.Get());
  Listen(stripElement, this);
  // Listening starts before the first selection, so any change notification that the selection
  // raises reaches OnNotify.
  tabs_->SelectItem(kExamineIndex);
}

void CMainDlg::CenterWindow() {
  RECT frame{};
  ::GetWindowRect(hwnd(), &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(hwnd(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const LONG width = frame.right - frame.left;
  const LONG height = frame.bottom - frame.top;
  // Centres the window on the work area. A 600-wide window on a work area from 0 to 1920 gets x =
  // (1920-600)/2 = 660. y is clamped to the work area's top, so a window taller than the work area
  // keeps its top edge visible.
  const LONG x = work.left + ((work.right - work.left) - width) / 2;
  const LONG y = work.top + ((work.bottom - work.top) - height) / 2;
  ::SetWindowPos(hwnd(), nullptr, x, y > work.top ? y : work.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainDlg::OnClose() {
  DisconnectAll();
  if (functions_) functions_->DestroyPages();
  // The quit posted after the window is gone ends the loop in RunMainWindow.
  DestroyBound();
  ::PostQuitMessage(0);
}

LRESULT CMainDlg::OnTrayExit() {
  // With no tray window present, the tray is gone and the process exits at once.
  if (!TrayWindowExists()) ::ExitProcess(0);
  // A check that is already running is not restarted, so repeated broadcasts within the grace
  // period share one timer.
  if (trayExitCheckTick_ == 0) {
    trayExitCheckTick_ = ::GetTickCount();
    // 0 is the "no check" mark.
    if (trayExitCheckTick_ == 0) trayExitCheckTick_ = 1;
    ::SetTimer(hwnd(), kTrayExitCheckTimer, kTrayExitGraceMs, nullptr);
  }
  return 1;
}

void CMainDlg::OnTimer(UINT_PTR timer) {
  if (timer == kTrayExitCheckTimer) {
    // After the grace period the tray window is checked again. If it is back, the mark is reset so
    // that a later broadcast can start a new check.
    if (!TrayWindowExists()) ::ExitProcess(0);
    trayExitCheckTick_ = 0;
    ::KillTimer(hwnd(), kTrayExitCheckTimer);
  } else if (timer == kTrayRetryTimer) {
    // A tray started by this run may come up after the window's own
    // registration attempt; register again once it is there.
    if (trayRetryCount_ >= kTrayRetryLimit || TrayWindowExists()) {
      ::KillTimer(hwnd(), kTrayRetryTimer);
      // The retry is posted only when the tray appeared within the limit of 20 ticks at 10 s each,
      // about 200 s. Reaching the limit just stops the timer.
      if (trayRetryCount_ < kTrayRetryLimit) ::PostMessageW(hwnd(), kTrayRetryMessage, 0, 0);
      return;
    }
    ++trayRetryCount_;
  }
}

HRESULT __stdcall CMainDlg::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  // Only IUnknown and the site-events interface are answered. AddRef and Release return fixed
  // values, so no reference counting applies.
  if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, DIID_Isite_events)) {
    *object = static_cast<ISiteEvents*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

LONG __stdcall CMainDlg::OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, ISkinElement* source) {
  if (message == WM_COMMAND) {
    switch (LOWORD(wParam)) {
      case kMainCloseButtonId:
        // Events are disconnected before WM_CLOSE is posted, so no further site events arrive
        // while the close is pending.
        DisconnectAll();
        ::PostMessageW(hwnd(), WM_CLOSE, 0, 0);
        return 0;
      case kMainMinimizeButtonId:
        ::PostMessageW(hwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return 0;
      default:
        return 0;
    }
  }
  if (message == WM_NOTIFY) return OnNotify(reinterpret_cast<const SkinNotify*>(lParam), source);
  return 0;
}

LRESULT CMainDlg::OnNotify(const SkinNotify* notify, ISkinElement* source) {
  // Returns 1 when there is no strip, which refuses tab events.
  if (!tabs_) return 1;
  // Notifications from any other element are ignored; either the notification's sender or the
  // event source must be the strip.
  if (notify == nullptr || (notify->from != tabStripElement_.Get() && source != tabStripElement_.Get())) return 0;
  if (notify->code == kTabSelChanged && functions_) functions_->SwitchTo(notify->item);
  // Changing (kTabSelChanging) and done (kTabSelDone) are allowed as they come.
  return 0;
}

}  // namespace velamen
