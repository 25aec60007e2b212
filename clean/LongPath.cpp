/*
 * Turns a path into the extended-length form: the system first makes it full, then the shape of
 * the full path picks the drive prefix or the UNC prefix.
 */
#include "clean/LongPath.h"

#include <windows.h>

namespace velamen {
namespace {

constexpr std::wstring_view kPrefix = L"\\\\?\\";
constexpr std::wstring_view kUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";

std::wstring FullPath(const std::wstring& path) {
  // When the buffer is too small, GetFullPathNameW answers the size it needs including the
  // terminator, so the loop grows the buffer to that size and asks again.
  std::wstring full(path.size() + MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return {};
    // A successful answer excludes the terminator, so one that fits is strictly smaller than the
    // buffer.
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);
  }
}

}  // namespace

std::wstring ToExtendedPath(const std::wstring& path) {
  const std::wstring_view view = path;
  if (view.starts_with(kPrefix) || view.starts_with(kDevicePrefix)) return path;
  const std::wstring full = FullPath(path);
  // "C:\x" becomes "\\?\C:\x" and "\\server\share" becomes "\\?\UNC\server\share"; an empty or
  // differently shaped result returns the path unchanged.
  if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return std::wstring(kPrefix) + full;
  if (full.size() > 2 && full[0] == L'\\' && full[1] == L'\\') return std::wstring(kUncPrefix) + full.substr(2);
  return path;
}

}  // namespace velamen
