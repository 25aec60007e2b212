/*
 * Checks a WM_COPYDATA load request, then loads the named plug-in from the suite folder.
 * HandleRequest parses the request with ReadLoadPluginRequest and hands the name to Load. Load
 * reads the HKLM registration, requires the on-request start type and a suite-relative image path,
 * and asks IsTrusted before LoadLibraryExW. IsTrusted loads QorNetBase.dll on its first call and
 * keeps it in netBase_. Loaded modules are held in loaded_ under their lower-cased name, so a
 * repeated request answers kPluginLoaded without loading again.
 */
#include "suite/reririd/PluginHost.h"

#include <shlwapi.h>

#include "common/RegKey.h"
#include "suite/qornetbase/SignatureService.h"

namespace velamen::tray {
namespace {

std::wstring Lower(std::wstring text) {
  if (!text.empty()) ::CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// A registered image must stay inside the suite folder.
bool IsSuiteRelative(const std::wstring& path) {
  // Rejects "C:\x.dll", "\x.dll" and "nmx\..\..\x.dll"; any ':' is refused, even where
  // PathIsRelativeW would accept the path.
  return !path.empty() && ::PathIsRelativeW(path.c_str()) && path.front() != L'\\' && path.front() != L'/' &&
         path.find(L':') == std::wstring::npos && path.find(L"..") == std::wstring::npos;
}

}  // namespace

std::optional<std::wstring> ReadLoadPluginRequest(const COPYDATASTRUCT& data) {
  if (data.dwData != kLoadPluginSignature || data.cbData != sizeof(LoadPluginRequest) || data.lpData == nullptr) {
    return std::nullopt;
  }
  LoadPluginRequest request;
  // Copied into a local so the fields are read aligned and from one snapshot of the sender's
  // bytes.
  std::memcpy(&request, data.lpData, sizeof(request));
  if (request.size != sizeof(LoadPluginRequest)) return std::nullopt;
  size_t length = 0;
  while (length < kPluginNameChars && request.name[length] != L'\0') ++length;
  // A name that fills all 120 characters has no terminator and is refused, so at most 119
  // characters pass.
  if (length == 0 || length == kPluginNameChars) return std::nullopt;
  for (size_t i = length; i < kPluginNameChars; ++i) {
    if (request.name[i] != L'\0') return std::nullopt;
  }
  std::wstring name(request.name, length);
  // The name is appended to the registry root as a single subkey, so it may not name a deeper one.
  if (name.find_first_of(L"\\/") != std::wstring::npos || name == L"." || name == L"..") return std::nullopt;
  return name;
}

LRESULT PluginHost::HandleRequest(const COPYDATASTRUCT& data) {
  const std::optional<std::wstring> name = ReadLoadPluginRequest(data);
  return name ? Load(*name) : kRequestRejected;
}

LoadPluginResult PluginHost::Load(const std::wstring& name) {
  const std::wstring key = Lower(name);
  // The lookup is case-folded, so "Cam" and "cam" count as one plug-in.
  if (loaded_.count(key) != 0) return kPluginLoaded;

  RegKey registration;
  DWORD startType = 0;
  std::wstring imagePath;
  if (registration.Open(HKEY_LOCAL_MACHINE, std::wstring(kPluginRegistryRoot) + L"\\" + name, KEY_QUERY_VALUE) !=
          ERROR_SUCCESS ||
      registration.ReadDword(kPluginStartTypeValue, &startType) != ERROR_SUCCESS ||
      startType != kPluginStartOnRequest) {
    return kPluginNotRegistered;
  }
  if (registration.ReadString(kPluginImagePathValue, &imagePath) != ERROR_SUCCESS || !IsSuiteRelative(imagePath)) {
    return kPluginLoadFailed;
  }
  // For example, suite folder C:\S and ImagePath "nmx\cam.nmx" give C:\S\nmx\cam.nmx.
  const std::wstring path = suiteFolder_ + L"\\" + imagePath;
  if (!::PathFileExistsW(path.c_str()) || !IsTrusted(path)) return kPluginLoadFailed;
  ScopedModule plugin(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!plugin) return kPluginLoadFailed;
  // Only a successful load is recorded, so after any failure a later request tries again.
  loaded_.emplace(key, std::move(plugin));
  return kPluginLoaded;
}

// Plug-ins run inside the tray, so only the suite's own binaries are loaded.
bool PluginHost::IsTrusted(const std::wstring& path) {
  if (!netBase_) {
    const std::wstring library = suiteFolder_ + L"\\QorNetBase.dll";
    // If this load fails, netBase_ stays empty and the next call tries again.
    netBase_.reset(::LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  }
  const auto verify = netBase_ ? reinterpret_cast<netbase::VerifyFileSignatureFn>(reinterpret_cast<void*>(
                                     ::GetProcAddress(netBase_.get(), netbase::kVerifyFileSignatureExport)))
                               : nullptr;
  int verdict = netbase::kVerdictNone;
  // verdict starts at kVerdictNone, so an export that returns true without writing it is still
  // refused.
  return verify != nullptr && verify(path.c_str(), &verdict) && verdict != netbase::kVerdictNone &&
         verdict != netbase::kVerdictNameMismatch;
}

}  // namespace velamen::tray
