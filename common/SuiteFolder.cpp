#include "common/SuiteFolder.h"

#include <windows.h>
#include <shlwapi.h>

#include <mutex>

#include "common/ModulePath.h"

namespace velamen {
namespace {

std::wstring ComputeSuiteFolder() {
  std::wstring path = ModuleFilePath();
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
