#pragma once
// Base of the program's worker threads. A subclass overrides Run and polls
// IsStopRequested(); the base runs it on its own thread inside a
// single-threaded COM apartment.
//
// Threads: Start, Stop with waiting and destruction belong to the owner's
// thread; RequestStop, IsRunning and GetState may be called from any thread,
// and the worker may call Stop on itself (it then returns at once).

#include <windows.h>

#include <atomic>

#include "common/UniqueHandle.h"

namespace velamen {

class CXThread {
 public:
  enum State : LONG { kNeverStarted = 0, kStarting = 1, kRunning = 2, kFinished = 3 };

  CXThread() = default;
  CXThread(const CXThread&) = delete;
  CXThread& operator=(const CXThread&) = delete;

  // Waits for a thread still running (a subclass whose Run uses its own
  // members must stop the thread in its own destructor, before they go).
  virtual ~CXThread();

  // Starts a new run unless a thread is live; false when one is, or when the
  // thread could not be created.
  virtual bool Start();
  virtual bool IsRunning() const;
  virtual LONG GetState() const;
  virtual void RequestStop();
  // Asks the worker to stop and, when `wait` is set and the caller is not the
  // worker, waits up to timeoutMs for it to end, answering the messages the
  // worker sends to the caller's windows meanwhile. True when no thread runs any
  // more (it ended, or never started); false while it still runs.
  virtual bool Stop(bool wait, DWORD timeoutMs);
  // The work; the base does nothing.
  virtual void Run();

 protected:
  bool IsStopRequested() const;

 private:
  static unsigned __stdcall ThreadProc(void* self);
  bool IsWorkerThread() const;

  std::atomic<LONG> state_{kNeverStarted};
  std::atomic<LONG> stop_{0};
  // Kept after the thread ends, so that Stop never waits on a handle the
  // worker closed; replaced by the next Start.
  ScopedHandle thread_;
  DWORD threadId_ = 0;
};

}  // namespace velamen
