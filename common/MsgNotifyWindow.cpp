/*
 * Creates the hidden window with forwarding on. Forwards in-range notifications to the callback
 * and sends everything else to default handling.
 */
#include "common/MsgNotifyWindow.h"

namespace velamen {
namespace {

constexpr wchar_t kClassName[] = L"VelamenMsgNotifyWindow";

}  // namespace

bool CMsgNotifyWindow::Create() {
  enabled_ = true;
  return CreateHidden(kClassName);
}

LRESULT CMsgNotifyWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  // Before Create, or with no callback, even in-range messages get default handling.
  if (message >= kNotifyFirstMessage && message <= kNotifyLastMessage && enabled_ && callback_ != nullptr) {
    callback_->OnMsgWindowMessage(message, wParam, lParam);
    return 0;
  }
  return ::DefWindowProcW(Handle(), message, wParam, lParam);
}

}  // namespace velamen
