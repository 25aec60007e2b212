#pragma once
// The WOW64 state of the process and file-system redirection control.

namespace velamen {

// True when this 32-bit process runs on 64-bit Windows. Computed once.
bool IsWow64() noexcept;

// Turns off System32 redirection for the calling thread until
// RevertFsRedirection; does nothing outside WOW64. Calls must pair on the
// same thread and do not nest.
void DisableFsRedirection() noexcept;
void RevertFsRedirection() noexcept;

}  // namespace velamen
