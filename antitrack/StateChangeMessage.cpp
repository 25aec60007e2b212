/*
 * Registers the announcement message once per process and posts it; a registration that returned 0
 * means nothing is posted.
 */
#include "antitrack/StateChangeMessage.h"

namespace velamen {

UINT StateChangeMessage() {
  static const UINT message = ::RegisterWindowMessageW(kStateChangeMessageName);
  return message;
}

void PostStateChange(LPARAM code) {
  const UINT message = StateChangeMessage();
  if (message != 0) ::PostMessageW(HWND_BROADCAST, message, 0, code);
}

}  // namespace velamen
