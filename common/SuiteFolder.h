#pragma once
// The suite's installation folder: the parent of the folder that holds the
// running program, so a program in <suite>\sentinel\ answers <suite>.

#include <string>

namespace velamen {

// Cached for the process; safe from any thread. Empty only when the module
// path cannot be read, in which case the next call tries again.
std::wstring GetSuiteFolder();

}  // namespace velamen
