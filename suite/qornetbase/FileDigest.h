#pragma once
// SHA-256 of a file's content through the system's CNG provider.

#include <optional>
#include <string>

namespace velamen::netbase {

// 64 lower-case hexadecimal digits, or nothing when the file cannot be read.
std::optional<std::string> Sha256OfFile(const std::wstring& path);

}  // namespace velamen::netbase
