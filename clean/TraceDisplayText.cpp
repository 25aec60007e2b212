/*
 * Shows a registry trace as its key by cutting at its last colon; "HKEY_X\k:v", whose colon is at
 * index 8, shows "HKEY_X\k".
 */
#include "clean/TraceDisplayText.h"

namespace velamen {

std::wstring TraceDisplayText(const std::wstring& trace) {
  constexpr size_t kFirstCutIndex = 4;
  const size_t colon = trace.rfind(L':');
  if (colon == std::wstring::npos || colon < kFirstCutIndex) return trace;
  return trace.substr(0, colon);
}

}  // namespace velamen
