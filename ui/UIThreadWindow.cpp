#include "ui/UIThreadWindow.h"

namespace velamen {
namespace {

constexpr wchar_t kClassName[] = L"VelamenUiThreadWindow";

}  // namespace

CUIThreadWindow::~CUIThreadWindow() {
  DiscardQueuedPosts();
  DestroyHidden();
}

bool CUIThreadWindow::Create() { return CreateHidden(kClassName); }

bool CUIThreadWindow::Send(IUiRunnable& runnable) const {
  return Exists() && ::SendMessageW(Handle(), kUiRunSentMessage, reinterpret_cast<WPARAM>(&runnable), 0) == 1;
}

bool CUIThreadWindow::Post(std::unique_ptr<IUiRunnable> runnable) const {
  if (!runnable || !Exists()) return false;
  if (!::PostMessageW(Handle(), kUiRunPostedMessage, reinterpret_cast<WPARAM>(runnable.get()), 0)) return false;
  (void)runnable.release();  // the window owns it now
  return true;
}

LRESULT CUIThreadWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message != kUiRunSentMessage && message != kUiRunPostedMessage) {
    return ::DefWindowProcW(Handle(), message, wParam, lParam);
  }
  auto* runnable = reinterpret_cast<IUiRunnable*>(wParam);
  if (runnable == nullptr) return 0;
  runnable->Run();
  if (message == kUiRunPostedMessage) delete runnable;
  return 1;
}

void CUIThreadWindow::DiscardQueuedPosts() {
  if (!Exists() || ::GetWindowThreadProcessId(Handle(), nullptr) != ::GetCurrentThreadId()) return;
  MSG message;
  while (::PeekMessageW(&message, Handle(), kUiRunPostedMessage, kUiRunPostedMessage, PM_REMOVE)) {
    delete reinterpret_cast<IUiRunnable*>(message.wParam);
  }
}

}  // namespace velamen
