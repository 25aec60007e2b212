/*
 * Implements the ImageModule.h helpers: loading a suite binary by its path under the image folder,
 * and listing a loaded module's exports by walking its PE export directory in memory.
 */
#include "tests/suite/ImageModule.h"

#include "tests/support/SuiteImage.h"

namespace velamen::test {

ScopedModule LoadImageModule(const std::wstring& relative) {
  const std::wstring image = SuiteImageFolder();
  // Without an image folder an empty module is returned, which callers check.
  if (image.empty()) return ScopedModule();
  const std::wstring path = image + L"\\" + relative;
  return ScopedModule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

ExportTable ReadExportTable(HMODULE module) {
  ExportTable table;
  // A module handle is its base address, so headers are read in place and every RVA is added to
  // base.
  const auto* base = reinterpret_cast<const BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (directory.VirtualAddress == 0) return table;
  const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
  const auto* functions = reinterpret_cast<const DWORD*>(base + exports->AddressOfFunctions);
  for (DWORD i = 0; i < exports->NumberOfFunctions; ++i) {
    // Slots with address 0 are gaps in the ordinal range; an ordinal is Base plus the slot index,
    // e.g. Base 10 and slot 3 give 13.
    if (functions[i] != 0) table.ordinals.insert(static_cast<WORD>(exports->Base + i));
  }
  const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
    // Each name entry is an RVA to a NUL-terminated ASCII name.
    table.names.insert(reinterpret_cast<const char*>(base + names[i]));
  }
  return table;
}

}  // namespace velamen::test
