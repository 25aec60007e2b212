/*
 * Asks ntdll's RtlGetVersion for the version once and caches it in a function-local static, whose
 * first initialisation C++ makes thread-safe.
 */
#include "app/TrueOsVersion.h"

#include <windows.h>

namespace velamen {

OsVersion TrueOsVersion() {
  static const OsVersion version = [] {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    OsVersion result;
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");  // not owned: always loaded
    const auto rtlGetVersion = ntdll ? reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(
                                           ::GetProcAddress(ntdll, "RtlGetVersion")))
                                     : nullptr;
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    // RtlGetVersion returns zero on success. A missing export or any other result leaves the
    // version at {0, 0}.
    if (rtlGetVersion && rtlGetVersion(&info) == 0) result = {info.dwMajorVersion, info.dwMinorVersion};
    return result;
  }();
  return version;
}

}  // namespace velamen
