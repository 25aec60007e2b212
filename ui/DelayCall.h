#pragma once
// Calls a function after a delay, once or repeatedly, on the thread that
// scheduled it: a thread timer of the calling thread, so the call happens
// inside that thread's message loop (the UI thread's, in practice).

#include <windows.h>

#include <map>
#include <mutex>

namespace velamen {

class CDelayCall {
 public:
  using Function = void (*)(void* context);

  static CDelayCall& Instance();

  // Schedules function(context) after delayMs; with `repeat`, every delayMs
  // until cancelled. Answers the timer identifier, 0 when no timer could be
  // set (or function is null).
  UINT_PTR Call(UINT delayMs, Function function, void* context, bool repeat);
  // Stops a scheduled call; call it on the scheduling thread. An identifier
  // that is not scheduled is ignored.
  void Cancel(UINT_PTR id);
  bool IsScheduled(UINT_PTR id) const;

 private:
  struct Entry {
    Function function;
    void* context;
    bool repeat;
  };

  CDelayCall() = default;
  static void CALLBACK TimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
  void Fire(UINT_PTR id);

  // Held for map changes only, never while a function runs.
  mutable std::mutex lock_;
  std::map<UINT_PTR, Entry> entries_;
};

}  // namespace velamen
