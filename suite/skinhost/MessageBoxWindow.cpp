/*
 * Runs a skinned modal message box on the calling thread. RunMessageBox loads the generated layout
 * text and creates a popup whose create parameter is a Box on its stack. BoxProc stores the Box in
 * the window's user data and turns close, Escape and Enter into answers, while button clicks reach
 * the Box through its event connection. A local message loop runs until the Box holds a non-zero
 * result. The owner is re-enabled, the connection dropped and the window destroyed before the Box
 * leaves scope, and a WM_QUIT taken by the loop is posted again.
 */
#include "suite/skinhost/MessageBoxWindow.h"

#include <string>

#include "common/ComPtr.h"
#include "common/UniqueHandle.h"
#include "suite/skinhost/ComObject.h"
#include "suite/skinhost/MessageBoxLayout.h"

namespace velamen::skinhost {

namespace {

constexpr wchar_t kClassName[] = L"SkinHostMessageBox";

// Finds the module that holds this code by address, without changing its reference count, so the
// class is registered to the module that contains BoxProc.
HMODULE ThisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&RunMessageBox), &module);
  return module;
}

// Box state shared by its window procedure and its event sink; on the stack of RunMessageBox.
class Box final : public UncountedComObject<ISiteEvents, DIID_Isite_events> {
 public:
  // The object is uncounted and lives on RunMessageBox's stack; its connection and window are torn
  // down before it goes out of scope.
  explicit Box(UINT type) : type_(type) {}
  LONG __stdcall OnSiteEvent(UINT message, WPARAM wParam, LPARAM, ISkinElement*) override {
    // A zero notification code is what a click sends; the control id in the low word picks the
    // answer.
    if (message == WM_COMMAND && HIWORD(wParam) == 0) End(ResultForControl(type_, LOWORD(wParam)));
    return 0;
  }
  void End(int result) {
    // The first non-zero answer wins. Zero, from an unknown control, leaves the box open.
    if (result != 0 && result_ == 0) result_ = result;
  }
  int result() const { return result_; }
  UINT type() const { return type_; }

 private:
  UINT type_;
  int result_ = 0;
};

LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Until WM_NCCREATE the user data is zero, so earlier messages go straight to DefWindowProc.
  auto* box = reinterpret_cast<Box*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    box = static_cast<Box*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(box));
  }
  if (box != nullptr) {
    // Closing only records an answer; the loop then ends and ScopedWindow destroys the window.
    if (message == WM_CLOSE) {
      box->End(CloseResult(box->type()));
      return 0;
    }
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
      box->End(CloseResult(box->type()));
      return 0;
    }
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
      // DefaultButton returns an index inside the type's button list, so the lookup stays in
      // range.
      box->End(ButtonsForType(box->type())[DefaultButton(box->type())].result);
      return 0;
    }
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterBoxClass() {
  // Registers once per process through a static local. An existing class of the same name also
  // counts as registered.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = BoxProc;
    wc.hInstance = ThisModule();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    wc.style = CS_DROPSHADOW;
    return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

// Centers over a visible, non-minimized owner, otherwise over the work area of the owner's (or the
// box's) monitor. A 440-wide box in a 0..1920 area gets x = 740.
void CenterOver(HWND window, HWND owner) {
  RECT box{};
  ::GetWindowRect(window, &box);
  RECT area{};
  if (owner != nullptr && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
    ::GetWindowRect(owner, &area);
  } else {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ::GetMonitorInfoW(::MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTOPRIMARY), &info);
    area = info.rcWork;
  }
  const int x = area.left + ((area.right - area.left) - (box.right - box.left)) / 2;
  const int y = area.top + ((area.bottom - area.top) - (box.bottom - box.top)) / 2;
  ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

int RunMessageBox(ISkinRoot* root, HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  if (root == nullptr || !RegisterBoxClass()) return 0;
  // Without an owner, the thread's active window is used and disabled in its place.
  if (owner == nullptr) owner = ::GetActiveWindow();
  ComPtr<ILayoutDocument> layout;
  if (FAILED(root->CreateObject(CLSID_LayoutDocument, IID_ILayoutDocument, layout.PutVoid())) ||
      FAILED(layout->LoadText(MessageBoxLayoutText(text ? text : L"", caption ? caption : L"", type).c_str()))) {
    return 0;
  }
  Box box(type);
  // Multiplying by the bool adds WS_EX_TOPMOST only when MB_TOPMOST is set.
  ScopedWindow window(::CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST * ((type & MB_TOPMOST) != 0), kClassName,
                                        caption ? caption : L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 100, 100, owner,
                                        nullptr, ThisModule(), &box));
  if (!window) return 0;
  ComPtr<ISkinElement> top;
  if (FAILED(layout->BuildWindow(window.get(), top.Put()))) return 0;
  SkinEventConnection connection(top.Get(), &box);
  CenterOver(window.get(), owner);
  // Only an owner that was enabled is disabled, so only that one is enabled again.
  const bool ownerEnabled = owner != nullptr && ::IsWindowEnabled(owner);
  if (ownerEnabled) ::EnableWindow(owner, FALSE);
  ::ShowWindow(window.get(), SW_SHOW);
  ::SetForegroundWindow(window.get());
  ::SetFocus(window.get());
  MSG msg;
  bool quit = false;
  int quitCode = 0;
  // Messages of every window on the thread are dispatched here, so the owner and other windows
  // keep painting.
  while (box.result() == 0) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    // 0 means WM_QUIT and -1 an error. Both end the box with the close answer, but only WM_QUIT is
    // reposted.
    if (got <= 0) {
      quit = got == 0;
      quitCode = static_cast<int>(msg.wParam);
      box.End(CloseResult(type));
      break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  // Re-enables the owner before the box is destroyed so activation can return to it.
  if (ownerEnabled) {
    ::EnableWindow(owner, TRUE);
    ::SetActiveWindow(owner);
  }
  // Stops events before the window goes and before the stack Box they call into is destroyed.
  connection.Disconnect();
  window.reset();
  if (quit) ::PostQuitMessage(quitCode);  // the caller's loop must still see it
  return box.result();
}

}  // namespace velamen::skinhost
