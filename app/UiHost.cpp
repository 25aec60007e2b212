#include "app/UiHost.h"

#include <mutex>

#include "app/TrustedLoading.h"

namespace velamen {

HMODULE UiHostEngine(const std::wstring& suiteFolder) {
  static std::mutex lock;
  // Never freed: skinned windows and their objects live in it until exit.
  static HMODULE loaded = nullptr;
  const std::wstring path = suiteFolder + L"\\skinhost.dll";
  if (HMODULE already = ::GetModuleHandleW(path.c_str())) return already;
  std::lock_guard<std::mutex> guard(lock);
  if (loaded == nullptr) loaded = TrustedLoadLibrary(path);
  return loaded;
}

bool LoadUiHost(const std::wstring& suiteFolder) {
  if (suiteFolder.empty() || UiHostEngine(suiteFolder) == nullptr) return false;
  // Binding the proxy and creating the root object belong to the UI host
  // contract, which the program does not speak yet: without it no window
  // can be drawn, so the host counts as unavailable.
  return false;
}

}  // namespace velamen
