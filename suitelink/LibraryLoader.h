#pragma once
// How a part that loads suite libraries is handed its way of loading them:
// the program's trusted loading, or plain loading in tests.

#include <functional>
#include <string>

#include "common/UniqueHandle.h"

namespace velamen {

// Loads a suite library by full path; an empty module when it may not or
// cannot be loaded.
using LibraryLoader = std::function<ScopedModule(const std::wstring& path)>;

}  // namespace velamen
