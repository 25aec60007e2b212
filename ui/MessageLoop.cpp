/*
 * Runs the thread's message loop. Filters see each message newest first and may consume it, and
 * idle handlers run when the queue empties after a message that counts as activity.
 */
#include "ui/MessageLoop.h"

#include <algorithm>

namespace velamen {
namespace {

// The system timer that blinks the caret.
constexpr UINT kSysTimerMessage = 0x0118;

template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
  // A null item and an item already listed are ignored, so each is registered once.
  if (item != nullptr && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <typename T>
void Remove(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

void MessageLoop::AddMessageFilter(IMessageFilter* filter) { AddOnce(filters_, filter); }
void MessageLoop::RemoveMessageFilter(IMessageFilter* filter) { Remove(filters_, filter); }
void MessageLoop::AddIdleHandler(IIdleHandler* handler) { AddOnce(idleHandlers_, handler); }
void MessageLoop::RemoveIdleHandler(IIdleHandler* handler) { Remove(idleHandlers_, handler); }

bool MessageLoop::PreTranslateMessage(MSG* message) {
  // Indexes, not iterators: a filter may remove itself or others.
  for (size_t i = filters_.size(); i-- > 0;) {
    // The index is re-checked against the current size, because a filter removed by the previous
    // call shrinks the list.
    if (i < filters_.size() && filters_[i]->PreTranslateMessage(message)) return true;
  }
  return false;
}

void MessageLoop::OnIdle() {
  for (size_t i = 0; i < idleHandlers_.size(); ++i) idleHandlers_[i]->OnIdle();
}

bool MessageLoop::IsIdleMessage(const MSG& message) {
  switch (message.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_PAINT:
    case kSysTimerMessage:
      return false;
    default:
      return true;
  }
}

int MessageLoop::Run() {
  bool doIdle = true;
  MSG message = {};
  for (;;) {
    // PM_NOREMOVE only looks at the queue, leaving any message for GetMessageW.
    if (doIdle && !::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      OnIdle();
      doIdle = false;
    }
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    // -1 is an error from GetMessageW; the loop tries again.
    if (got == -1) continue;
    if (got == 0) break;
    if (!PreTranslateMessage(&message)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    // Mouse moves, paints and caret timer ticks do not re-arm idle processing.
    if (IsIdleMessage(message)) doIdle = true;
  }
  // After WM_QUIT, wParam holds the exit code passed with it.
  return static_cast<int>(message.wParam);
}

}  // namespace velamen
