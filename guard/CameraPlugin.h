#pragma once
// Whether the suite's camera plug-in is new enough to be switched through
// the firewall-state object rather than through the suite's settings.

#include <string>
#include <string_view>

namespace velamen {

// The plug-in's file name in the program folder.
inline constexpr wchar_t kCameraPluginFile[] = L"Qorsafecamera.nmx";

// `versionText` is the plug-in's file version as "major.minor.build.revision"
// (empty without version information): true from 2.0.0.1001 on.
bool IsNewCameraVersion(std::wstring_view versionText);

// Looked up afresh on every call: the plug-in may be updated while the
// program runs.
bool IsNewCameraPlugin(const std::wstring& programFolder);

}  // namespace velamen
