#include "common/SuiteFolder.h"

#include <windows.h>

#include <mutex>

namespace velamen {
namespace {

constexpr DWORD kModulePathChars = 1024;

std::wstring WithoutLastComponent(const std::wstring& path) {
  const size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

}  // namespace

std::wstring SuiteFolderOfModulePath(const std::wstring& modulePath) {
  return WithoutLastComponent(WithoutLastComponent(modulePath));
}

std::wstring GetSuiteFolder() {
  static std::mutex lock;
  static std::wstring cached;
  std::lock_guard<std::mutex> guard(lock);
  if (cached.empty()) {
    wchar_t buffer[kModulePathChars] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer, kModulePathChars);
    // A truncated path would name the wrong folder: treat it as unreadable.
    if (length > 0 && length < kModulePathChars) cached = SuiteFolderOfModulePath(std::wstring(buffer, length));
  }
  return cached;
}

}  // namespace velamen
