// WardProxy.dll: the suite's browser-extension library. Its repair entry
// points the browsers at the native-messaging host manifests that lie in
// chrome\ beside it again, after a browser or a clean-up tool removed them.

#include <windows.h>

#include <string>

#include "common/ModulePath.h"
#include "common/RegistryValues.h"
#include "common/Wow64.h"
#include "suite/wardproxy/WardProxyContract.h"

namespace velamen::wardproxy {
namespace {

HMODULE ThisModule() {
  HMODULE module = nullptr;  // not owned: the flag keeps the count unchanged
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

// The suite folder: this library lies in its "sentinel" subfolder.
std::wstring SuiteFolder() {
  std::wstring path = ModuleFilePath(ThisModule());
  for (int level = 0; level < 2; ++level) {
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return {};
    path.resize(slash);
  }
  return path;
}

LONG Register(const wchar_t* hostsKey, const std::wstring& manifest) {
  if (::GetFileAttributesW(manifest.c_str()) == INVALID_FILE_ATTRIBUTES) {
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  const std::wstring key = std::wstring(hostsKey) + L"\\" + kNativeHostName;
  if (!WriteRegistryString(HKEY_LOCAL_MACHINE, key, L"", manifest, RegistryView::kDefault)) return E_ACCESSDENIED;
  // 64-bit browsers read the native view.
  if (IsWow64() && !WriteRegistryString(HKEY_LOCAL_MACHINE, key, L"", manifest, RegistryView::k64Bit)) {
    return E_ACCESSDENIED;
  }
  return S_OK;
}

}  // namespace
}  // namespace velamen::wardproxy

extern "C" LONG __stdcall RepairChromePlugin(LONG hosts) {
  using namespace velamen::wardproxy;
  const std::wstring suite = SuiteFolder();
  if (suite.empty()) return E_FAIL;
  LONG status = S_OK;
  if ((hosts & kRepairChromiumHost) != 0) status = Register(kChromiumHostsKey, suite + L"\\" + kChromiumManifestPath);
  if (status >= 0 && (hosts & kRepairFirefoxHost) != 0) {
    status = Register(kFirefoxHostsKey, suite + L"\\" + kFirefoxManifestPath);
  }
  return status;
}
