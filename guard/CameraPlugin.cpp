#include "guard/CameraPlugin.h"

#include <windows.h>
#include <shlwapi.h>

#include "common/FileVersion.h"
#include "common/VersionText.h"

namespace velamen {
namespace {

constexpr wchar_t kFirstNewCameraVersion[] = L"2.0.0.1001";

}  // namespace

// Each field of a version resource is 16 bits, so comparing the fields in
// order is the comparison of (major << 16 | minor, build << 16 | revision);
// done field by field, no version wraps into a negative difference.
bool IsNewCameraVersion(std::wstring_view versionText) {
  return CompareVersions(std::wstring(versionText).c_str(), kFirstNewCameraVersion, L">=");
}

bool IsNewCameraPlugin(const std::wstring& programFolder) {
  const std::wstring path = programFolder + L"\\" + kCameraPluginFile;
  if (!::PathFileExistsW(path.c_str())) return false;
  VS_FIXEDFILEINFO info;
  return IsNewCameraVersion(ReadFixedFileVersion(path.c_str(), &info) ? FormatFileVersion(info) : std::wstring());
}

}  // namespace velamen
