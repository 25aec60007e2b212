#pragma once
// A page's hidden window on the UI thread: workers send or post the page's
// notifications to it, and it forwards those in the notification range to
// the page's callback.

#include <windows.h>

#include "common/HiddenWindow.h"

namespace velamen {

// The notification range the window forwards, inclusive (the examination
// manager's messages use it).
inline constexpr UINT kNotifyFirstMessage = 0x09F0;
inline constexpr UINT kNotifyLastMessage = 0x09FB;

class IMsgWindowCallback {
 public:
  // Runs on the UI thread for every message in the notification range.
  virtual void OnMsgWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

 protected:
  ~IMsgWindowCallback() = default;
};

class CMsgNotifyWindow final : public HiddenWindow {
 public:
  // `callback` is not owned and must outlive the window (or be reset first).
  explicit CMsgNotifyWindow(IMsgWindowCallback* callback = nullptr) : callback_(callback) {}

  void SetCallback(IMsgWindowCallback* callback) { callback_ = callback; }

  // Creates the hidden window on the calling (UI) thread and enables
  // forwarding. True when the window exists.
  bool Create();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept override;

 private:
  IMsgWindowCallback* callback_;
  bool enabled_ = false;
};

}  // namespace velamen
