#pragma once
// The tray process's window: a hidden top-level window of the tray class
// that answers load requests, owns the notification-area icon and its menu,
// and announces the end of the tray process to every top-level window.

#include <windows.h>

#include <string>

#include "suite/reririd/PluginHost.h"

namespace velamen::tray {

class TrayWindow {
 public:
  explicit TrayWindow(std::wstring suiteFolder);
  ~TrayWindow();
  TrayWindow(const TrayWindow&) = delete;
  TrayWindow& operator=(const TrayWindow&) = delete;

  // Registers the class and creates the window with its icon; false on failure.
  bool Create(HINSTANCE instance);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  void AddIcon();
  void ShowMenu();
  void OpenProgram();

  std::wstring suiteFolder_;
  PluginHost plugins_;
  HWND window_ = nullptr;  // destroyed by itself (menu "exit", WM_CLOSE) or by the destructor
  HICON icon_ = nullptr;   // shared system icon, not owned
  UINT taskbarCreated_ = 0;
  UINT exitMessage_ = 0;
};

}  // namespace velamen::tray
