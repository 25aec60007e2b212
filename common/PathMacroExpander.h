#pragma once
// Path expressions of the configuration files: a special-folder name with an
// optional level ("CSIDL_LOCAL_APPDATA|-1\LocalLow"), the suite folder macro
// ("%QorSafe%\sentinel"), an environment variable ("%TEMP%\x") or a registry
// reference ("HKLM\Software\A||InstallPath||bin"), followed by a tail.

#include <string>

namespace velamen {

// What expansion reads from the machine. The program uses the machine's;
// tests pass their own.
class PathMacroEnvironment {
 public:
  virtual std::wstring SuiteFolder() const = 0;
  // Without a trailing backslash; empty when the system has no such folder.
  virtual std::wstring SpecialFolderPath(int folderId) const = 0;
  virtual std::wstring ExpandEnvironment(const std::wstring& text) const = 0;
  // Empty when the reference cannot be read (see ResolveRegistryPathReference).
  virtual std::wstring ResolveRegistryReference(const std::wstring& reference) const = 0;

 protected:
  ~PathMacroEnvironment() = default;
};

// The path the expression names. An expression whose head is no macro and no
// special folder comes back as written, less an NT "\??\" prefix, one leading
// backslash and anything after a quoted path. Empty when a registry reference
// cannot be read or a named special folder does not exist.
std::wstring PathMacroExpander(const std::wstring& expression, const PathMacroEnvironment& environment);

// This machine and this program's suite folder.
const PathMacroEnvironment& MachinePathMacros();

// Expands against MachinePathMacros().
std::wstring PathMacroExpander(const std::wstring& expression);

}  // namespace velamen
