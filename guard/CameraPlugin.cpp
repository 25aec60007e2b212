#include "guard/CameraPlugin.h"

#include "common/FileVersion.h"
#include "common/VersionText.h"

namespace velamen {
namespace {

constexpr wchar_t kFirstNewCameraVersion[] = L"2.0.0.1001";

bool SameFile(const WIN32_FILE_ATTRIBUTE_DATA& a, const WIN32_FILE_ATTRIBUTE_DATA& b) {
  const auto same = [](const FILETIME& x, const FILETIME& y) { return ::CompareFileTime(&x, &y) == 0; };
  return a.nFileSizeHigh == b.nFileSizeHigh && a.nFileSizeLow == b.nFileSizeLow &&
         same(a.ftCreationTime, b.ftCreationTime) && same(a.ftLastWriteTime, b.ftLastWriteTime);
}

}  // namespace

// Each field of a version resource is 16 bits, so comparing the fields in
// order is the comparison of (major << 16 | minor, build << 16 | revision);
// done field by field, no version wraps into a negative difference.
bool IsNewCameraVersion(std::wstring_view versionText) {
  return CompareVersions(std::wstring(versionText).c_str(), kFirstNewCameraVersion, L">=");
}

CameraPluginProbe::CameraPluginProbe(const std::wstring& programFolder)
    : path_(programFolder + L"\\" + kCameraPluginFile) {}

bool CameraPluginProbe::IsNew() const {
  WIN32_FILE_ATTRIBUTE_DATA file{};
  if (!::GetFileAttributesExW(path_.c_str(), GetFileExInfoStandard, &file)) return false;
  const std::lock_guard lock(lock_);
  if (!last_ || !SameFile(last_->file, file)) {
    VS_FIXEDFILEINFO info;
    const bool read = ReadFixedFileVersion(path_.c_str(), &info);
    last_ = Reading{file, IsNewCameraVersion(read ? FormatFileVersion(info) : std::wstring())};
  }
  return last_->isNew;
}

}  // namespace velamen
