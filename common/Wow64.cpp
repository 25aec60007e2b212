#include "common/Wow64.h"

#include <windows.h>

#include "common/DllEntry.h"

namespace velamen {
namespace {

using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
using Wow64DisableFn = BOOL(WINAPI*)(PVOID*);
using Wow64RevertFn = BOOL(WINAPI*)(PVOID);

// Looked up by name: the functions are missing on old 32-bit systems.
template <typename Fn>
DllEntry<Fn> KernelFunction(const char* name) noexcept {
  return DllEntry<Fn>(::GetModuleHandleW(L"Kernel32.dll"), name);  // not owned: always loaded
}

// The redirection state saved by the last Disable on this thread.
thread_local PVOID g_savedRedirection = nullptr;

}  // namespace

bool IsWow64() noexcept {
  static const bool wow64 = [] {
    const auto isWow64Process = KernelFunction<IsWow64ProcessFn>("IsWow64Process");
    BOOL result = FALSE;
    return isWow64Process && isWow64Process(::GetCurrentProcess(), &result) && result;
  }();
  return wow64;
}

void DisableFsRedirection() noexcept {
  if (!IsWow64()) return;
  static const auto disable = KernelFunction<Wow64DisableFn>("Wow64DisableWow64FsRedirection");
  if (disable) disable(&g_savedRedirection);
}

void RevertFsRedirection() noexcept {
  if (!IsWow64()) return;
  static const auto revert = KernelFunction<Wow64RevertFn>("Wow64RevertWow64FsRedirection");
  if (revert) revert(g_savedRedirection);
}

}  // namespace velamen
