#pragma once
// Runs the calling thread's message loop for a test until a condition holds
// or time runs out.

#include <windows.h>

#include <functional>

namespace velamen::test {

// How long one pass dispatches before the condition is asked again: a window
// that animates (timers and repaints) may never leave the queue empty on a
// slow machine.
inline constexpr DWORD kPumpSliceMs = 50;

// Dispatches what is queued, then asks done(), until it holds or timeoutMs
// passed; answers done().
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    MSG message;
    const ULONGLONG sliceEnd = ::GetTickCount64() + kPumpSliceMs;
    while (::GetTickCount64() < sliceEnd && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    if (done()) return true;
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) return false;
    ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

// Dispatches messages for the whole period.
inline void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

}  // namespace velamen::test
