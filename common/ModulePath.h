#pragma once

#include <windows.h>

#include <string>

namespace velamen {

// Full path of a loaded module (null: the process's program file), however
// long; empty when it cannot be read. Never cut short, since a cut path would
// name another file.
std::wstring ModuleFilePath(HMODULE module = nullptr);

}  // namespace velamen
