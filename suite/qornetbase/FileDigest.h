#pragma once
// SHA-256 of a file's content.

#include <windows.h>

#include <optional>
#include <string>

namespace velamen::netbase {

// 64 lower-case hexadecimal digits of the content of a file opened for
// reading, from its start; nothing when it cannot be read.
std::optional<std::string> Sha256OfOpenFile(HANDLE file);

}  // namespace velamen::netbase
