#pragma once
// What a trace row names, as the console program reports it: a registry
// value by its text, a file with its size, a folder, or something else (the
// clipboard's content).

#include <string>

#include "cli/CliReport.h"

namespace velamen {

// Registry traces read "HKEY_...\key:value".
bool IsRegistryTrace(const std::wstring& text);

// Reads the file or folder the row names, if any.
TraceEntry ReadTraceEntry(const std::wstring& text);

// Whether a file or folder entry is still there; other entries are not
// looked for.
bool StillThere(const TraceEntry& entry);

}  // namespace velamen
