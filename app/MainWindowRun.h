#pragma once
// Creating the main window and running the UI thread's message loop until
// the window ends the run.

#include <windows.h>

#include <memory>

namespace velamen {

class IIdleHandler;
class MessageLoop;

// The class name of the main window, by which a second start finds the first.
inline constexpr wchar_t kMainWindowClass[] = L"PelqorPrivacyProtectedMain";

// The main window as the run sees it.
class MainWindow {
 public:
  virtual ~MainWindow() = default;
  // Registers the window class and creates the window on the calling thread,
  // whose message loop is `loop` (for the window's filters and idle
  // handlers). Null when creation fails.
  virtual HWND Create(MessageLoop& loop) = 0;
};

// The main window while the loop runs; null before and after.
MainWindow* CurrentMainWindow();

// Registers a message loop for this thread, creates `window`, shows it with
// `showCommand` and runs the loop, with `idleHandler` (when given) among its
// idle handlers. Answers WM_QUIT's exit code, or 0 without a loop when there
// is no window or it cannot be created. The window object is destroyed
// before returning.
int RunMainWindow(int showCommand, std::unique_ptr<MainWindow> window, IIdleHandler* idleHandler = nullptr);

}  // namespace velamen
