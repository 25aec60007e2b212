#pragma once
// Environment-variable expansion of the current process.

#include <string>

namespace velamen {

// Replaces every %NAME% of a defined variable by its value; undefined names
// stay as written. The result is never cut to a fixed buffer size.
std::wstring ExpandEnvironmentText(const std::wstring& text);

}  // namespace velamen
