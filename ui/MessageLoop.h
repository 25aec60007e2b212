#pragma once
// The UI thread's message loop: windows register filters that see each
// message before it is translated and dispatched (keyboard handling of
// dialogs, accelerators) and handlers that run when the queue goes idle.

#include <windows.h>

#include <vector>

namespace velamen {

class IMessageFilter {
 public:
  // True when the message was handled and must not be dispatched.
  virtual bool PreTranslateMessage(MSG* message) = 0;

 protected:
  ~IMessageFilter() = default;
};

class IIdleHandler {
 public:
  virtual void OnIdle() = 0;

 protected:
  ~IIdleHandler() = default;
};

// Not thread-safe: used only by the thread that runs it. Filters and
// handlers are not owned; they may add or remove themselves while called.
class MessageLoop {
 public:
  void AddMessageFilter(IMessageFilter* filter);
  void RemoveMessageFilter(IMessageFilter* filter);
  void AddIdleHandler(IIdleHandler* handler);
  void RemoveIdleHandler(IIdleHandler* handler);

  // Runs until WM_QUIT and answers its exit code. Idle handlers run once
  // each time the queue empties after a message that may change what the
  // windows show (mouse moves, paints and caret blinks do not count).
  int Run();

  // Filters in reverse order of registration: the newest window sees a
  // message first. True when one consumed it.
  bool PreTranslateMessage(MSG* message);
  void OnIdle();

  static bool IsIdleMessage(const MSG& message);

 private:
  std::vector<IMessageFilter*> filters_;
  std::vector<IIdleHandler*> idleHandlers_;
};

}  // namespace velamen
