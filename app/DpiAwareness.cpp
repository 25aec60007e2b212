#include "app/DpiAwareness.h"

#include <windows.h>

#include "app/UiHost.h"
#include "common/OsVersion.h"
#include "common/UniqueHandle.h"

namespace velamen {
namespace {

constexpr int kProcessSystemDpiAware = 1;

template <typename Fn>
Fn Export(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

bool IsWindows81OrLater() {
  const OSVERSIONINFOEXW& version = GetOsVersion();
  return (version.dwMajorVersion == 6 && version.dwMinorVersion >= 3) || version.dwMajorVersion >= 7;
}

}  // namespace

void InitDpiAwareness(const std::wstring& suiteFolder) {
  using SetDpiFlagFn = void(WINAPI*)(BOOL);
  using SetProcessDpiAwarenessFn = HRESULT(WINAPI*)(int);
  using SetProcessDpiAwareFn = BOOL(WINAPI*)();

  const auto setDpiFlag = Export<SetDpiFlagFn>(UiHostEngine(suiteFolder), "set_dpi_flag");
  if (setDpiFlag == nullptr) return;
  if (IsWindows81OrLater()) {
    ScopedModule shcore(::LoadLibraryExW(L"Shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (const auto setAwareness = Export<SetProcessDpiAwarenessFn>(shcore.get(), "SetProcessDpiAwareness")) {
      setAwareness(kProcessSystemDpiAware);
    }
  }
  if (const auto setAware = Export<SetProcessDpiAwareFn>(::GetModuleHandleW(L"user32.dll"), "SetProcessDPIAware")) {
    setAware();
  }
  setDpiFlag(1);
}

}  // namespace velamen
