#pragma once
// The tray's plug-in host: answers load requests by loading plug-ins that
// are registered for loading on request, each at most once.

#include <windows.h>

#include <map>
#include <optional>
#include <string>

#include "common/UniqueHandle.h"
#include "suite/reririd/TrayContract.h"

namespace velamen::tray {

// The plug-in name of a well-formed load request: the signature, exactly the
// request's size in both places, a non-empty name terminated inside its
// field, nothing but zeros after it, and no path separator in it.
std::optional<std::wstring> ReadLoadPluginRequest(const COPYDATASTRUCT& data);

class PluginHost {
 public:
  // `suiteFolder`: what registered image paths are relative to.
  explicit PluginHost(std::wstring suiteFolder) : suiteFolder_(std::move(suiteFolder)) {}

  // The answer to a WM_COPYDATA message (a LoadPluginResult).
  LRESULT HandleRequest(const COPYDATASTRUCT& data);

 private:
  LoadPluginResult Load(const std::wstring& name);
  bool IsTrusted(const std::wstring& path);

  std::wstring suiteFolder_;
  std::map<std::wstring, ScopedModule> loaded_;  // by lower-case name
  ScopedModule netBase_;                         // the suite's signature service
};

}  // namespace velamen::tray
