#pragma once
// The suite folder: the parent of the folder that holds the running program,
// so every suite file is named relative to it.

#include <string>

namespace velamen {

// The suite folder without a trailing separator. Computed on first use under
// a process lock and cached; an empty cache is computed again. Empty only
// when the module path cannot be read.
std::wstring GetSuiteFolder();

// The folder two components above `modulePath` (file name and its folder
// removed); empty when the path has fewer components.
std::wstring SuiteFolderOfModulePath(const std::wstring& modulePath);

}  // namespace velamen
