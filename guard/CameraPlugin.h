#pragma once
// Whether the suite's camera plug-in is new enough to be switched through
// the firewall-state object rather than through the suite's settings.

#include <windows.h>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace velamen {

// The plug-in's file name in the program folder.
inline constexpr wchar_t kCameraPluginFile[] = L"Qorsafecamera.nmx";

// `versionText` is the plug-in's file version as "major.minor.build.revision"
// (empty without version information): true from 2.0.0.1001 on.
bool IsNewCameraVersion(std::wstring_view versionText);

// Whether the plug-in in a program folder is new. The plug-in may be updated
// while the program runs, so its version is read again whenever the file is
// not the one read last (size, creation or last write time differ). Reading
// a version resource maps the file under the loader lock, some milliseconds
// on the way to the first window; the file's attributes are one question.
// Any thread.
class CameraPluginProbe {
 public:
  explicit CameraPluginProbe(const std::wstring& programFolder);

  bool IsNew() const;

 private:
  struct Reading {
    WIN32_FILE_ATTRIBUTE_DATA file;
    bool isNew;
  };

  std::wstring path_;
  mutable std::mutex lock_;  // guards last_
  mutable std::optional<Reading> last_;
};

}  // namespace velamen
