/*
 * Reads a whole file into a string: it opens the file for reading, refuses it when its size
 * exceeds `maxBytes`, then fills a buffer of that size in chunks, answering nothing on any
 * failure.
 */
#include "xml/XmlFileReader.h"

#include <windows.h>

#include <algorithm>

#include "common/UniqueHandle.h"

namespace velamen {

std::optional<std::string> ReadFileBytes(const std::wstring& path, size_t maxBytes) {
  ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    constexpr size_t kChunk = 1u << 24;
    // Chunks of 1 << 24 bytes (16,777,216) keep each request within a DWORD.
    const auto want = static_cast<DWORD>(std::min(bytes.size() - done, kChunk));
    DWORD got = 0;
    // Zero bytes read before the buffer is full means the file ended early; failing here avoids
    // looping forever.
    if (!::ReadFile(file.get(), bytes.data() + done, want, &got, nullptr) || got == 0) return std::nullopt;
    done += got;
  }
  return bytes;
}

}  // namespace velamen
