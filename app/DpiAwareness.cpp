/*
 * Sets process DPI awareness only when the UI host's engine offers "set_dpi_flag". Each system
 * call is looked up at run time and skipped when it is absent.
 */
#include "app/DpiAwareness.h"

#include <windows.h>

#include "ui/UiHost.h"
#include "common/OsVersion.h"
#include "common/UniqueHandle.h"
#include "common/DllEntry.h"

namespace velamen {
namespace {

// PROCESS_SYSTEM_DPI_AWARE, the value for system DPI awareness.
constexpr int kProcessSystemDpiAware = 1;

bool IsWindows81OrLater() {
  const OSVERSIONINFOEXW& version = GetOsVersion();
  // Version 6.3 is Windows 8.1; any later minor or major version also counts.
  return (version.dwMajorVersion == 6 && version.dwMinorVersion >= 3) || version.dwMajorVersion >= 7;
}

}  // namespace

void InitDpiAwareness(const std::wstring& suiteFolder) {
  using SetDpiFlagFn = void(WINAPI*)(BOOL);
  using SetProcessDpiAwarenessFn = HRESULT(WINAPI*)(int);
  using SetProcessDpiAwareFn = BOOL(WINAPI*)();

  const DllEntry<SetDpiFlagFn> setDpiFlag(UiHostEngine(suiteFolder), "set_dpi_flag");
  // When the export is missing, nothing at all is changed.
  if (!setDpiFlag) return;
  if (IsWindows81OrLater()) {
    // Shcore is loaded only from System32 and is freed again when the function returns.
    ScopedModule shcore(::LoadLibraryExW(L"Shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (const DllEntry<SetProcessDpiAwarenessFn> setAwareness(shcore.get(), "SetProcessDpiAwareness"); setAwareness) {
      setAwareness(kProcessSystemDpiAware);
    }
  }
  // This runs after SetProcessDpiAwareness as well; the older call still covers systems without
  // Shcore.
  if (const DllEntry<SetProcessDpiAwareFn> setAware(::GetModuleHandleW(L"user32.dll"), "SetProcessDPIAware"); setAware) {
    setAware();
  }
  // The host is told only after the process awareness has been set.
  setDpiFlag(1);
}

}  // namespace velamen
