#include "ui/DelayCall.h"

#include <optional>

namespace velamen {

CDelayCall& CDelayCall::Instance() {
  static CDelayCall instance;
  return instance;
}

UINT_PTR CDelayCall::Call(UINT delayMs, Function function, void* context, bool repeat) {
  if (function == nullptr) return 0;
  const UINT_PTR id = ::SetTimer(nullptr, 0, delayMs, TimerProc);
  if (id == 0) return 0;
  std::lock_guard lock(lock_);
  // Windows hands out an identifier again only after its timer was killed,
  // so an entry left under it is stale.
  entries_.insert_or_assign(id, Entry{function, context, repeat});
  return id;
}

void CDelayCall::Cancel(UINT_PTR id) {
  {
    std::lock_guard lock(lock_);
    if (entries_.erase(id) == 0) return;
  }
  // Only our own timers: the identifier of another component's thread timer
  // must not be killed through this service.
  ::KillTimer(nullptr, id);
}

bool CDelayCall::IsScheduled(UINT_PTR id) const {
  std::lock_guard lock(lock_);
  return entries_.contains(id);
}

void CALLBACK CDelayCall::TimerProc(HWND, UINT, UINT_PTR id, DWORD) { Instance().Fire(id); }

void CDelayCall::Fire(UINT_PTR id) {
  std::optional<Entry> entry;
  {
    std::lock_guard lock(lock_);
    if (const auto found = entries_.find(id); found != entries_.end()) entry = found->second;
  }
  if (!entry) {
    // Cancelled from another thread, where KillTimer cannot reach this
    // thread's timer: end it here instead of letting it fire for ever.
    ::KillTimer(nullptr, id);
    return;
  }
  if (!entry->repeat) Cancel(id);
  entry->function(entry->context);
}

}  // namespace velamen
