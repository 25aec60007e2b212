#pragma once
// Opens when the UI thread's message loop first goes idle, which is after
// the main window's first paint. Start-up work that the first paint does not
// need (the suite utility object, the cloud query, the tray launch and the
// registration with the tray, the usage reporter's library) waits for it
// instead of competing with the window for the cores and the loader.
//
// Threads: OnIdle and Open on any thread; Wait on any other.

#include <windows.h>

#include <atomic>

#include "common/UniqueHandle.h"
#include "ui/MessageLoop.h"

namespace velamen {

// How long deferred work waits for a window that is slow to paint.
inline constexpr DWORD kFirstIdleWaitMs = 10'000;

class FirstIdleGate final : public IIdleHandler {
 public:
  FirstIdleGate();

  void OnIdle() override { Open(); }

  // Also for runs that never reach the loop: no window, or a failed start.
  void Open();

  // Returns once the gate is open, or after `boundMs` at most. Returns at
  // once when the gate could not be made.
  void Wait(DWORD boundMs = kFirstIdleWaitMs) const;

 private:
  ScopedHandle opened_;  // manual-reset
  std::atomic<bool> open_{false};
};

}  // namespace velamen
