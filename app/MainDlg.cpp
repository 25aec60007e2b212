#include "app/MainDlg.h"

#include "app/AppModule.h"
#include "app/SkinPaths.h"
#include "app/UiRoot.h"
#include "suite/reririd/TrayContract.h"

namespace velamen {
namespace {

constexpr DWORD kWindowStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_MINIMIZEBOX;
constexpr WORD kProgramIconId = 107;
constexpr wchar_t kMouseWheelEvent[] = L"OnMouseWheel";
// Asks the main window to register the file-privacy component with the tray again.
constexpr UINT kTrayRetryMessage = WM_APP + 0x131;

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
  return file || ::GetLastError() == ERROR_ACCESS_DENIED;
}

// The main layout read as a resource document, kept for the rest of the
// process. Never released: at exit the engine that made it may be gone.
ComPtr<IResourceDocument>& MainLayoutResources() {
  static auto* document = new ComPtr<IResourceDocument>();
  return *document;
}

DWORD WINAPI RunTrayRegistration(void* parameter) {
  std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(parameter));
  (*work)();
  return 0;
}

// Placeholder for the intrusion-protection state store, whose settings
// need no preparation until that store exists.
void InitProtectionStateSettings() {}

}  // namespace

UINT ProtectStateChangeMessage() {
  static const UINT message = ::RegisterWindowMessageW(kProtectStateChangeMessage);
  return message;
}

CMainDlg::CMainDlg(MainDlgEnvironment environment) : environment_(std::move(environment)) {}

CMainDlg::~CMainDlg() {
  DisconnectAll();
  functions_.reset();
}

HWND CMainDlg::Create(MessageLoop&) {
  const HINSTANCE instance = ModuleInstance();
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  if (!::GetClassInfoExW(instance, kMainWindowClass, &windowClass)) {
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &CMainDlg::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kMainWindowClass;
    if (!::RegisterClassExW(&windowClass)) return nullptr;
  }
  ::CreateWindowExW(0, kMainWindowClass, L"", kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, nullptr, nullptr, instance, this);
  return window_.get();
}

LRESULT CALLBACK CMainDlg::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<CMainDlg*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_.reset(window);
  }
  auto* self = reinterpret_cast<CMainDlg*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // Already on its way out: the holder must not destroy it again.
    (void)self->window_.release();
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT CMainDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = window_.get();
  switch (message) {
    case WM_CREATE:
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
      if (functions_) functions_->RaiseOnCreatedPages(kMouseWheelEvent, 0, 0);
      return 0;
    case kTrayRetryMessage:
      StartTrayRegistration();
      return 0;
    default:
      break;
  }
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
  if (!uiRoot_ || !BuildFromFile(window_.get(), layoutPath)) return false;
  StartTrayRegistration();
  if (IsUsableLayoutPath(layoutPath)) ApplyLayoutResources(layoutPath);
  functions_ = std::make_unique<CFunctionManager>(window_.get(), uiRoot_.Get(), environment_.layoutFolder,
                                                  environment_.makePages);
  functions_->CreatePages(layoutPath);
  trayExitMessage_ = ::RegisterWindowMessageW(tray::kTrayExitMessage);
  ConnectControls();
  CenterWindow();
  ::SetWindowTextW(window_.get(), kProductDisplayName);
  if (environment_.trayStartedByThisRun) {
    ::KillTimer(window_.get(), kTrayRetryTimer);
    ::SetTimer(window_.get(), kTrayRetryTimer, kTrayRetryIntervalMs, nullptr);
  }
  InitProtectionStateSettings();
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
    if (icon != nullptr) ::SendMessageW(window_.get(), WM_SETICON, size.which, reinterpret_cast<LPARAM>(icon));
  }
}

void CMainDlg::RemoveCaption() {
  const LONG_PTR style = ::GetWindowLongPtrW(window_.get(), GWL_STYLE);
  if ((style & WS_CAPTION) == 0) return;
  ::SetWindowLongPtrW(window_.get(), GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
  ::SetWindowPos(window_.get(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainDlg::StartTrayRegistration() {
  if (!environment_.registerWithTray) return;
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
  stripElement->SetRect(strip.left, strip.top, (client.right - client.left) - strip.left,
                        (client.bottom - client.top) - strip.top, kAnchorAll);
  CFunctionManager::LayoutTabItems(tabs_.Get());
  Listen(stripElement, this);
  tabs_->SelectItem(kExamineIndex);
}

void CMainDlg::CenterWindow() {
  RECT frame{};
  ::GetWindowRect(window_.get(), &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(window_.get(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const LONG width = frame.right - frame.left;
  const LONG height = frame.bottom - frame.top;
  const LONG x = work.left + ((work.right - work.left) - width) / 2;
  const LONG y = work.top + ((work.bottom - work.top) - height) / 2;
  ::SetWindowPos(window_.get(), nullptr, x, y > work.top ? y : work.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainDlg::OnClose() {
  DisconnectAll();
  if (functions_) functions_->DestroyPages();
  window_.reset();
  ::PostQuitMessage(0);
}

LRESULT CMainDlg::OnTrayExit() {
  if (!TrayWindowExists()) ::ExitProcess(0);
  if (trayExitCheckTick_ == 0) {
    trayExitCheckTick_ = ::GetTickCount();
    // 0 is the "no check" mark.
    if (trayExitCheckTick_ == 0) trayExitCheckTick_ = 1;
    ::SetTimer(window_.get(), kTrayExitCheckTimer, kTrayExitGraceMs, nullptr);
  }
  return 1;
}

void CMainDlg::OnTimer(UINT_PTR timer) {
  if (timer == kTrayExitCheckTimer) {
    if (!TrayWindowExists()) ::ExitProcess(0);
    trayExitCheckTick_ = 0;
    ::KillTimer(window_.get(), kTrayExitCheckTimer);
  } else if (timer == kTrayRetryTimer) {
    // A tray started by this run may come up after the window's own
    // registration attempt; register again once it is there.
    if (trayRetryCount_ >= kTrayRetryLimit || TrayWindowExists()) {
      ::KillTimer(window_.get(), kTrayRetryTimer);
      if (trayRetryCount_ < kTrayRetryLimit) ::PostMessageW(window_.get(), kTrayRetryMessage, 0, 0);
      return;
    }
    ++trayRetryCount_;
  }
}

HRESULT __stdcall CMainDlg::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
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
        DisconnectAll();
        ::PostMessageW(window_.get(), WM_CLOSE, 0, 0);
        return 0;
      case kMainMinimizeButtonId:
        ::PostMessageW(window_.get(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return 0;
      default:
        return 0;
    }
  }
  if (message == WM_NOTIFY) return OnNotify(reinterpret_cast<const SkinNotify*>(lParam), source);
  return 0;
}

LRESULT CMainDlg::OnNotify(const SkinNotify* notify, ISkinElement* source) {
  if (!tabs_) return 1;
  if (notify == nullptr || (notify->from != tabStripElement_.Get() && source != tabStripElement_.Get())) return 0;
  if (notify->code == kTabSelChanged && functions_) functions_->SwitchTo(notify->item);
  // Changing (kTabSelChanging) and done (kTabSelDone) are allowed as they come.
  return 0;
}

}  // namespace velamen
