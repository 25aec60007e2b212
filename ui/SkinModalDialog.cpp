/*
 * Runs a modal dialog whose whole face comes from the UI host. RunModal registers a copy of the
 * system dialog class once and builds an in-memory template for it. It then enters
 * DialogBoxIndirectParamW with this object as the parameter. DialogProc stores the object on
 * WM_INITDIALOG, lets the derived OnStart build the content, then centres the window. Later
 * messages reach OnCancel or OnMessage through the stored pointer, and EndModal ends the loop.
 */
#include "ui/SkinModalDialog.h"

#include <mutex>
#include <vector>

namespace velamen {
namespace {

// An in-memory template naming the skinned class: no controls, no font (the
// layout draws everything). The size is provisional: building the layout
// sizes the window.
std::vector<WORD> DialogTemplate(const std::wstring& title) {
  // The vector starts as the header in WORDs, 9 for the 18-byte DLGTEMPLATE, so the menu, class
  // and title arrays follow it directly.
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
  auto* dialog = reinterpret_cast<DLGTEMPLATE*>(words.data());
  dialog->style = WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX;
  dialog->dwExtendedStyle = 0;
  dialog->cdit = 0;
  dialog->cx = 200;
  dialog->cy = 100;
  words.push_back(0);  // no menu
  for (const wchar_t c : std::wstring(kSkinDialogClass)) words.push_back(c);
  words.push_back(0);
  for (const wchar_t c : title) words.push_back(c);
  words.push_back(0);
  return words;
}

}  // namespace

bool RegisterSkinDialogClass() {
  static std::once_flag once;
  static bool registered = false;
  std::call_once(once, [] {
    WNDCLASSEXW dialogClass{};
    dialogClass.cbSize = sizeof(dialogClass);
    // Without the system class the flag stays false, and since call_once has already run, no later
    // call retries.
    if (!::GetClassInfoExW(nullptr, MAKEINTRESOURCEW(0x8002), &dialogClass)) return;
    dialogClass.hInstance = ::GetModuleHandleW(nullptr);
    dialogClass.lpszClassName = kSkinDialogClass;
    registered = ::RegisterClassExW(&dialogClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  });
  return registered;
}

INT_PTR SkinModalDialog::RunModal(HWND owner, const std::wstring& title) {
  if (!RegisterSkinDialogClass()) return 0;
  if (owner == nullptr) owner = ::GetActiveWindow();
  const std::vector<WORD> dialogTemplate = DialogTemplate(title);
  const INT_PTR result =
      ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()),
                                owner, &SkinModalDialog::DialogProc, reinterpret_cast<LPARAM>(this));
  hwnd_ = nullptr;
  // hwnd_ is cleared so a late EndModal does nothing. A negative result, which
  // DialogBoxIndirectParamW gives on failure, is reported as 0 like a failed build.
  return result < 0 ? 0 : result;
}

void SkinModalDialog::EndModal(INT_PTR result) {
  if (hwnd_ != nullptr) ::EndDialog(hwnd_, result);
}

void SkinModalDialog::DropSystemCaption() {
  const LONG_PTR style = ::GetWindowLongPtrW(hwnd_, GWL_STYLE);
  ::SetWindowLongPtrW(hwnd_, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
  ::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void SkinModalDialog::CenterOverOwner() {
  RECT box{};
  ::GetWindowRect(hwnd_, &box);
  RECT area{};
  const HWND owner = ::GetWindow(hwnd_, GW_OWNER);
  // A hidden, minimised or absent owner gives no useful frame, so the box centres on its monitor's
  // work area instead.
  if (owner == nullptr || !::IsWindowVisible(owner) || ::IsIconic(owner) || !::GetWindowRect(owner, &area)) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    area = monitor.rcWork;
  }
  const int width = box.right - box.left, height = box.bottom - box.top;
  ::SetWindowPos(hwnd_, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK SkinModalDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<SkinModalDialog*>(lParam);
    ::SetWindowLongPtrW(window, DWLP_USER, lParam);
    self->hwnd_ = window;
    if (!self->OnStart()) {
      ::EndDialog(window, 0);
      return TRUE;
    }
    self->CenterOverOwner();
    return TRUE;
  }
  auto* self = reinterpret_cast<SkinModalDialog*>(::GetWindowLongPtrW(window, DWLP_USER));
  // Messages arriving before WM_INITDIALOG find no pointer and get default handling.
  if (self == nullptr) return FALSE;
  // lParam 0 means IDCANCEL came from Escape or the system close, not from a control whose id is
  // IDCANCEL.
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && lParam == 0) {
    self->OnCancel();
    return TRUE;
  }
  return self->OnMessage(message, wParam, lParam) ? TRUE : FALSE;
}

}  // namespace velamen
