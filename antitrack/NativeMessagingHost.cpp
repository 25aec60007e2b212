/*
 * Registers the suite's native-messaging host for one browser family by writing the manifest path
 * into the registry, once for each view a browser may read.
 */
#include "antitrack/NativeMessagingHost.h"

#include <windows.h>

#include "common/RegistryValues.h"
#include "common/Wow64.h"
#include "suite/wardproxy/WardProxyContract.h"

namespace velamen {

void RegisterNativeMessagingHost(const std::wstring& hostsKey, const std::wstring& manifest, const TraceSink& trace) {
  static constexpr wchar_t kFunction[] = L"TS::Browser::RegisterNativeMessagingHost";
  const std::wstring key = hostsKey + L"\\" + wardproxy::kNativeHostName;
  // The empty value name writes the key's default value, which is where browsers look up the
  // host's manifest path.
  if (!WriteRegistryString(HKEY_LOCAL_MACHINE, key, L"", manifest, RegistryView::kDefault) && trace) {
    trace(std::wstring(kFunction) + L" -> failed to create 32bit key:" + hostsKey);
  }
  // 64-bit browsers read the native view, which a 32-bit process does not
  // reach by default.
  if (IsWow64() && !WriteRegistryString(HKEY_LOCAL_MACHINE, key, L"", manifest, RegistryView::k64Bit) && trace) {
    trace(std::wstring(kFunction) + L" -> failed to create 64bit key:" + hostsKey);
  }
}

}  // namespace velamen
