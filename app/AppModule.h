#pragma once
// The application module: the instance handle, the message loop of each UI
// thread and the windows that must not outlive the run.

#include <windows.h>

#include <map>
#include <mutex>
#include <vector>

namespace velamen {

class MessageLoop;

class AppModule {
 public:
  static AppModule& Instance();

  void Init(HINSTANCE instance);
  HINSTANCE instance() const { return instance_; }

  // The loop of the calling thread; not owned. False when the thread has one.
  bool AddMessageLoop(MessageLoop* loop);
  void RemoveMessageLoop();
  // Null when the thread runs no loop.
  MessageLoop* GetMessageLoop(DWORD threadId = ::GetCurrentThreadId()) const;

  // Windows destroyed by Term if they still exist then. Any thread.
  void AddWindow(HWND window);
  void RemoveWindow(HWND window);

  // Destroys the registered windows still alive and forgets every loop.
  void Term();

 private:
  AppModule() = default;

  HINSTANCE instance_ = nullptr;
  mutable std::mutex loopsLock_;
  std::map<DWORD, MessageLoop*> loops_;
  std::mutex windowsLock_;
  std::vector<HWND> windows_;
};

}  // namespace velamen
