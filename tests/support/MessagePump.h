#pragma once
// Runs the calling thread's message loop for a test until a condition holds
// or time runs out.

#include <windows.h>

#include <functional>

namespace velamen::test {

// Dispatches messages until done() is true or timeoutMs passed; answers done().
// The condition is asked after every message: a window that animates (timers
// and repaints) may never leave the queue empty on a slow machine.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
      if (done()) return true;
      if (::GetTickCount64() >= deadline) return done();
    }
    if (done()) return true;
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
  }
}

// Dispatches messages for the whole period.
inline void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

}  // namespace velamen::test
