#pragma once
// Pointing a browser family at the suite's native-messaging host manifest.

#include <string>

#include "antitrack/TraceSink.h"

namespace velamen {

// Writes the manifest path as the default value of HKEY_LOCAL_MACHINE
// hostsKey\<host name>, in the process's view and, for a 32-bit process on
// 64-bit Windows, in the 64-bit view as well. Failures are traced only.
void RegisterNativeMessagingHost(const std::wstring& hostsKey, const std::wstring& manifest, const TraceSink& trace);

}  // namespace velamen
