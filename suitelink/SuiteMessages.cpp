/*
 * Registers the state-change message once; every process shares its number.
 */
#include "suitelink/SuiteMessages.h"

namespace velamen {

UINT ProtectStateChangeMessage() {
  static const UINT message = ::RegisterWindowMessageW(kProtectStateChangeMessage);
  return message;
}

}  // namespace velamen
