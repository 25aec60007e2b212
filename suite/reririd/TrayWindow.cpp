/*
 * Creates the hidden top-level tray window and routes its messages. Create passes this as the
 * creation parameter; WindowProc stores it in GWLP_USERDATA on WM_NCCREATE and forwards every
 * later message to HandleMessage. HandleMessage passes WM_COPYDATA to the plug-in host and drives
 * the notification icon and its menu. On WM_DESTROY it removes the icon, broadcasts the exit
 * message and ends the message loop. window_ is cleared on WM_NCDESTROY, so the destructor acts
 * only while the window still exists.
 */
#include "suite/reririd/TrayWindow.h"

#include <shellapi.h>

#include "common/UniqueHandle.h"

namespace velamen::tray {
namespace {

constexpr UINT kIconMessage = WM_APP + 1;
constexpr UINT kIconId = 1;
constexpr UINT kCommandOpen = 1;
constexpr UINT kCommandExit = 2;
constexpr wchar_t kTip[] = L"QorSafe";

}  // namespace

// suiteFolder_ is declared first and so is initialised first, from a copy; the argument is still
// intact when plugins_ takes it by move.
TrayWindow::TrayWindow(std::wstring suiteFolder) : suiteFolder_(suiteFolder), plugins_(std::move(suiteFolder)) {}

TrayWindow::~TrayWindow() {
  // Handed to a temporary ScopedWindow that ends with this statement; window_ is already null when
  // the window destroyed itself.
  if (window_ != nullptr) ScopedWindow destroyed(window_);
}

bool TrayWindow::Create(HINSTANCE instance) {
  icon_ = ::LoadIconW(nullptr, IDI_SHIELD);
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &TrayWindow::WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = icon_;
  windowClass.lpszClassName = kTrayWindowClass;
  if (!::RegisterClassExW(&windowClass)) return false;
  // Zero when registration fails; HandleMessage then never takes a message for TaskbarCreated.
  taskbarCreated_ = ::RegisterWindowMessageW(L"TaskbarCreated");
  exitMessage_ = ::RegisterWindowMessageW(kTrayExitMessage);
  // Top-level (not message-only) so that FindWindow and broadcasts reach it.
  if (!::CreateWindowExW(WS_EX_TOOLWINDOW, kTrayWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                         this)) {
    return false;
  }
  AddIcon();
  return true;
}

LRESULT CALLBACK TrayWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_NCCREATE) {
    // At WM_NCCREATE, lParam is the CREATESTRUCTW whose lpCreateParams is the this passed to
    // CreateWindowExW.
    auto* self = static_cast<TrayWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  // Messages that arrive before WM_NCCREATE find no pointer and go to DefWindowProcW.
  auto* self = reinterpret_cast<TrayWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  return self ? self->HandleMessage(message, wParam, lParam) : ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TrayWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  switch (message) {
    case WM_COPYDATA:
      // The returned value is the LoadPluginResult that the sender receives as the WM_COPYDATA
      // result.
      return plugins_.HandleRequest(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case kIconMessage:
      // lParam carries the mouse message itself because the icon is added without a version
      // setting.
      if (lParam == WM_RBUTTONUP || lParam == WM_CONTEXTMENU) ShowMenu();
      if (lParam == WM_LBUTTONDBLCLK) OpenProgram();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCommandOpen) OpenProgram();
      // Destroying the window runs the WM_DESTROY case below: icon removal, exit broadcast, quit.
      if (LOWORD(wParam) == kCommandExit) ::DestroyWindow(window_);
      return 0;
    // Removes the icon, announces the exit to every top-level window, and ends the GetMessageW
    // loop in wWinMain.
    case WM_DESTROY: {
      NOTIFYICONDATAW data = {};
      data.cbSize = sizeof(data);
      data.hWnd = window_;
      data.uID = kIconId;
      ::Shell_NotifyIconW(NIM_DELETE, &data);
      ::PostMessageW(HWND_BROADCAST, exitMessage_, 0, 0);
      ::PostQuitMessage(0);
      return 0;
    }
    case WM_NCDESTROY:
      // Cleared so the destructor finds no window left to destroy.
      window_ = nullptr;
      break;
    default:
      // Explorer restarted: the icon is gone with it.
      if (message == taskbarCreated_ && taskbarCreated_ != 0) {
        AddIcon();
        return 0;
      }
      break;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

void TrayWindow::AddIcon() {
  NOTIFYICONDATAW data = {};
  data.cbSize = sizeof(data);
  data.hWnd = window_;
  data.uID = kIconId;
  data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = kIconMessage;
  data.hIcon = icon_;
  // lstrcpynW cuts the tip to szTip's size and always terminates it.
  lstrcpynW(data.szTip, kTip, ARRAYSIZE(data.szTip));
  ::Shell_NotifyIconW(NIM_ADD, &data);
}

void TrayWindow::ShowMenu() {
  HMENU menu = ::CreatePopupMenu();
  if (menu == nullptr) return;
  ::AppendMenuW(menu, MF_STRING, kCommandOpen, L"打开隐私保护");
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(menu, MF_STRING, kCommandExit, L"退出");
  // The menu appears at the cursor; the WM_NULL posted after TrackPopupMenu keeps a later click on
  // the icon from being swallowed.
  POINT cursor = {};
  ::GetCursorPos(&cursor);
  // The menu closes properly only when its owner is the foreground window.
  ::SetForegroundWindow(window_);
  ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window_, nullptr);
  ::PostMessageW(window_, WM_NULL, 0, 0);
  ::DestroyMenu(menu);
}

void TrayWindow::OpenProgram() {
  // The privacy program is opened from a fixed path below the suite folder.
  const std::wstring program = suiteFolder_ + L"\\sentinel\\Zeradoredavezi.exe";
  ::ShellExecuteW(window_, L"open", program.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace velamen::tray
