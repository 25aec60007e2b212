#pragma once
// What a trace-clean row shows of a trace the engine listed.

#include <string>

namespace velamen {

// A registry trace "HKEY_...\key:value" shows its key: the text is cut
// before its last ':' when that stands at index 4 or later. Earlier colons
// (a drive letter's, "C:\a.txt", or a short "abc:def") keep the text whole.
std::wstring TraceDisplayText(const std::wstring& trace);

}  // namespace velamen
