#include "common/SuiteFolder.h"

#include <windows.h>
#include <shlwapi.h>

#include <mutex>

namespace velamen {
namespace {

// The first try covers every ordinary install; longer paths grow the buffer
// instead of being cut, which would name a wrong folder.
constexpr DWORD kFirstModulePathChars = 1024;
constexpr DWORD kMaxModulePathChars = 32768;

std::wstring ModulePath() {
  std::wstring path(kFirstModulePathChars, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= kMaxModulePathChars) return {};
    path.resize(path.size() * 2);
  }
}

std::wstring ComputeSuiteFolder() {
  std::wstring path = ModulePath();
  if (path.empty()) return path;
  // Once for the file name, once for the program's own folder.
  ::PathRemoveFileSpecW(path.data());
  ::PathRemoveFileSpecW(path.data());
  path.resize(::wcslen(path.c_str()));
  return path;
}

}  // namespace

std::wstring GetSuiteFolder() {
  static std::mutex lock;
  static std::wstring cache;
  const std::lock_guard<std::mutex> guard(lock);
  if (cache.empty()) cache = ComputeSuiteFolder();
  return cache;
}

}  // namespace velamen
