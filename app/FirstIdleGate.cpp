#include "app/FirstIdleGate.h"

namespace velamen {

FirstIdleGate::FirstIdleGate() : opened_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

void FirstIdleGate::Open() {
  // Every idle turn calls this; only the first reaches the event.
  if (open_.exchange(true)) return;
  if (opened_) ::SetEvent(opened_.get());
}

void FirstIdleGate::Wait(DWORD boundMs) const {
  if (opened_) ::WaitForSingleObject(opened_.get(), boundMs);
}

}  // namespace velamen
