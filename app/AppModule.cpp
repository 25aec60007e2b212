/*
 * A process-wide registry with two lists: one loop per thread id, and windows to destroy at the
 * end. Each list is guarded by its own mutex.
 */
#include "app/AppModule.h"

#include <algorithm>

#include "common/UniqueHandle.h"

namespace velamen {

AppModule& AppModule::Instance() {
  static AppModule module;
  return module;
}

void AppModule::Init(HINSTANCE instance) { instance_ = instance; }

bool AppModule::AddMessageLoop(MessageLoop* loop) {
  std::lock_guard<std::mutex> guard(loopsLock_);
  // emplace does not replace an entry, so a second registration from the same thread keeps the
  // first loop and returns false.
  return loops_.emplace(::GetCurrentThreadId(), loop).second;
}

void AppModule::RemoveMessageLoop() {
  std::lock_guard<std::mutex> guard(loopsLock_);
  loops_.erase(::GetCurrentThreadId());
}

MessageLoop* AppModule::GetMessageLoop(DWORD threadId) const {
  std::lock_guard<std::mutex> guard(loopsLock_);
  const auto found = loops_.find(threadId);
  return found == loops_.end() ? nullptr : found->second;
}

void AppModule::AddWindow(HWND window) {
  std::lock_guard<std::mutex> guard(windowsLock_);
  // Registering the same window twice keeps it only once.
  if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
}

void AppModule::RemoveWindow(HWND window) {
  std::lock_guard<std::mutex> guard(windowsLock_);
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

void AppModule::Term() {
  std::vector<HWND> windows;
  {
    std::lock_guard<std::mutex> guard(windowsLock_);
    // The swap empties the list while the lock is held, so windows registered during teardown are
    // not part of this pass.
    windows.swap(windows_);
  }
  // Outside the lock: a window's destruction may unregister it.
  for (HWND window : windows) {
    // Windows already destroyed are skipped. Each live one is destroyed when its scoped wrapper
    // ends, at the end of that iteration.
    if (!::IsWindow(window)) continue;
    ScopedWindow destroyed(window);
  }
  // The loops are forgotten only after every window is gone.
  std::lock_guard<std::mutex> guard(loopsLock_);
  loops_.clear();
}

}  // namespace velamen
