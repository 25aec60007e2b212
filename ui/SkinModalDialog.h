#pragma once
// A modal dialog drawn by the UI host: a caption-less popup of the class
// "PelqorHIPSClass" (a copy of the system dialog class) that the derived
// dialog fills with a layout when it starts.

#include <windows.h>

#include <string>

namespace velamen {

inline constexpr wchar_t kSkinDialogClass[] = L"PelqorHIPSClass";

// Registers kSkinDialogClass once per process; false when it cannot be.
bool RegisterSkinDialogClass();

class SkinModalDialog {
 public:
  SkinModalDialog() = default;
  SkinModalDialog(const SkinModalDialog&) = delete;
  SkinModalDialog& operator=(const SkinModalDialog&) = delete;
  virtual ~SkinModalDialog() = default;

  // Runs the dialog over `owner` (the active window when null) and answers
  // what EndModal was given; 0 when the dialog could not be built.
  INT_PTR RunModal(HWND owner, const std::wstring& title);

  HWND hwnd() const { return hwnd_; }

 protected:
  // Builds the content into hwnd(); false ends the dialog with 0.
  virtual bool OnStart() = 0;
  // Escape, Alt+F4 or WM_CLOSE.
  virtual void OnCancel() = 0;
  // Every other message the dialog procedure sees; true when handled.
  virtual bool OnMessage(UINT, WPARAM, LPARAM) { return false; }
  void EndModal(INT_PTR result);
  // The layout draws the title bar: the system's goes once the layout is built.
  void DropSystemCaption();

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void CenterOverOwner();

  HWND hwnd_ = nullptr;  // not owned: the dialog manager destroys it
};

}  // namespace velamen
