/*
 * Supplies folder-expression anchors from the shell's known-folder paths and from the process
 * environment, converting both to long-name form with LongForm. KnownFolder resolves names only
 * through the KnownFolderId table, so an unlisted name yields an empty string, as does a shell
 * failure or an unset variable.
 */
#include "suite/scourer/MachineEnvironment.h"

#include <windows.h>
#include <shlobj.h>


namespace velamen::scourer {
namespace {

// Frees a shell allocation when the scope ends.
class CoTaskText {
 public:
  CoTaskText() = default;
  ~CoTaskText() { ::CoTaskMemFree(text_); }
  CoTaskText(const CoTaskText&) = delete;
  CoTaskText& operator=(const CoTaskText&) = delete;
  PWSTR* put() { return &text_; }
  PCWSTR get() const { return text_; }

 private:
  PWSTR text_ = nullptr;
};

std::wstring LongForm(const std::wstring& path) {
  if (path.empty()) return path;
  // The first call asks for the size including the terminator; zero means failure, for example a
  // path that does not exist, and the input comes back unchanged.
  const DWORD needed = ::GetLongPathNameW(path.c_str(), nullptr, 0);
  if (needed == 0) return path;
  std::wstring longPath(needed, L'\0');
  const DWORD length = ::GetLongPathNameW(path.c_str(), longPath.data(), needed);
  // A result of zero, or one that no longer fits, means the name changed between the two calls;
  // the short form is then kept.
  if (length == 0 || length >= needed) return path;
  longPath.resize(length);
  return longPath;
}

}  // namespace

std::wstring MachineEnvironment::KnownFolder(std::wstring_view name) const {
  const KNOWNFOLDERID* id = KnownFolderId(name);
  CoTaskText path;
  // KF_FLAG_DONT_VERIFY asks for the path without checking that the folder exists.
  if (id == nullptr || FAILED(::SHGetKnownFolderPath(*id, KF_FLAG_DONT_VERIFY, nullptr, path.put())) ||
      path.get() == nullptr) {
    return {};
  }
  return LongForm(path.get());
}

std::wstring MachineEnvironment::Variable(std::wstring_view name) const {
  const std::wstring variable(name);
  const DWORD needed = ::GetEnvironmentVariableW(variable.c_str(), nullptr, 0);
  if (needed == 0) return {};
  std::wstring value(needed, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(variable.c_str(), value.data(), needed);
  // A length that does not fit means the value grew between the two calls; the variable is then
  // treated as unset.
  if (length == 0 || length >= needed) return {};
  value.resize(length);
  return LongForm(value);
}

}  // namespace velamen::scourer
