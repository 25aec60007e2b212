#pragma once
// Loading the image's suite binaries into a test, and reading what a loaded
// module exports.

#include <windows.h>

#include <set>
#include <string>

#include "common/UniqueHandle.h"

namespace velamen::test {

// `relative` below the image's suite folder, loaded with its own folder
// first in the search order; null when it cannot be loaded.
ScopedModule LoadImageModule(const std::wstring& relative);

template <typename Fn>
Fn ExportByOrdinal(HMODULE module, WORD ordinal) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, MAKEINTRESOURCEA(ordinal))));
}

template <typename Fn>
Fn ExportByName(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// What the module's export directory lists.
struct ExportTable {
  std::set<WORD> ordinals;  // of every exported entry
  std::set<std::string> names;
};
ExportTable ReadExportTable(HMODULE module);

// The function at `position` of a COM-style object's operation table.
template <typename Fn>
Fn OperationAt(void* object, size_t position) {
  return reinterpret_cast<Fn>((*static_cast<void***>(object))[position]);
}

}  // namespace velamen::test
