// The yardstick of the start-up benchmark: the least a Win32 program does to
// put a window of the main window's size on the screen and paint it.

#include <windows.h>

namespace {

constexpr wchar_t kClass[] = L"VelamenBareWindow";

// Paints the whole client area white with one centred line of text. Destroying the window ends the
// message loop, and every other message gets default handling.
LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(window, &paint);
      RECT client;
      ::GetClientRect(window, &client);
      ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
      ::DrawTextW(dc, L"Bare window", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      ::EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClass;
  // A failed class registration or window creation exits with code 1.
  if (!::RegisterClassExW(&windowClass)) return 1;
  // WS_POPUP has no frame or caption, so the full 960 by 640 is client area painted by Procedure.
  HWND window = ::CreateWindowExW(0, kClass, L"VelamenBareWindow", WS_POPUP | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                  960, 640, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  ::ShowWindow(window, show);
  ::UpdateWindow(window);
  MSG message;
  // GetMessageW returns -1 on error, so the "> 0" test ends the loop on an error as well as on
  // WM_QUIT.
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return 0;
}
