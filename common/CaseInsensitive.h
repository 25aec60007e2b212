#pragma once
// Comparison of names the system treats without regard to case (registry
// roots, macros), the way the file system and registry compare them.

#include <windows.h>

#include <string_view>

namespace velamen {

inline bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) noexcept {
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

}  // namespace velamen
