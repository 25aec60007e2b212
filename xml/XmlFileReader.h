#pragma once

#include <optional>
#include <string>

namespace velamen {

// The whole content of a file, or nothing when it cannot be opened, is larger
// than `maxBytes` or cannot be read to its end. The file is opened sharing
// only reading, so no other process can change it while it is read: either
// a consistent snapshot or nothing.
std::optional<std::string> ReadFileBytes(const std::wstring& path, size_t maxBytes);

}  // namespace velamen
