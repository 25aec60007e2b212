/*
 * Sorts a trace row's text into a kind: text starting with HKEY_ is a registry entry, and anything
 * else is looked up on disk as a folder or as a file with its size. A path that cannot be read
 * keeps a default TraceEntry's kind, and StillThere checks only file and folder entries again.
 */
#include "cli/TraceEntries.h"

#include <windows.h>

namespace velamen {

// rfind from position 0 can match only at the start, so this is a case-sensitive prefix test.
bool IsRegistryTrace(const std::wstring& text) { return text.rfind(L"HKEY_", 0) == 0; }

TraceEntry ReadTraceEntry(const std::wstring& text) {
  TraceEntry entry;
  entry.text = text;
  if (IsRegistryTrace(text)) {
    entry.kind = TraceKind::kRegistry;
    return entry;
  }
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  if (!::GetFileAttributesExW(text.c_str(), GetFileExInfoStandard, &data)) return entry;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    entry.kind = TraceKind::kFolder;
  } else {
    entry.kind = TraceKind::kFile;
    // The size comes in two 32-bit halves: a high half of 1 and a low half of 5 give 4294967301.
    entry.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }
  return entry;
}

bool StillThere(const TraceEntry& entry) {
  if (entry.kind != TraceKind::kFile && entry.kind != TraceKind::kFolder) return false;
  return ::GetFileAttributesW(entry.text.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace velamen
