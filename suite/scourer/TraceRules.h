#pragma once
// The engine's trace definitions, read from its data file (ScourerRules.ini
// beside the library, UTF-8 or UTF-16 with a byte order mark):
//
//   ; a comment
//   [category]
//   name = 浏览器
//
//   [application:chrome]
//   name = Google Chrome
//   programs = chrome.exe
//   files = {LocalAppData}\Google\Chrome\User Data\*\Cache | * | subfolders
//   registry = HKCU\Software\X | Recent* | subkeys
//   clipboard = 1
//
// A [category] section starts a category ("registry = 1" marks the one whose
// applications remove registry values only); the [application:id] sections
// after it are its applications. "files" and "registry" may repeat: each is
// a folder expression or key, "|", a ";"-separated list of name patterns,
// and optionally "|" and "subfolders" or "subkeys" for the whole tree below.
//
// A folder expression starts at an anchor, a known folder ("{LocalAppData}")
// or an environment variable ("%LOCALAPPDATA%"), followed by components; a
// component holding "*" or "?" stands for every subfolder whose name matches
// (every browser profile, say). Anything the engine could misread (an
// unknown section or key, a folder without anchor, a ".." component, a
// duplicate id) makes the whole file invalid rather than half-applied; the
// reason names the line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velamen::scourer {

struct FileRule {
  std::wstring folder;              // the expression as written
  std::vector<std::wstring> names;  // file-name patterns
  bool subfolders = false;          // also the files of every subfolder below
};

struct RegistryRule {
  std::wstring key;                  // "HKCU\..." or "HKLM\..." as written
  std::vector<std::wstring> values;  // value-name patterns
  bool subkeys = false;              // also the values of every subkey below
};

struct ApplicationRules {
  std::wstring id;
  std::wstring name;
  std::vector<std::wstring> programs;  // file names of the application's executables
  std::vector<FileRule> files;
  std::vector<RegistryRule> registry;
  bool clipboard = false;
};

struct CategoryRules {
  std::wstring name;
  bool registryOnly = false;
  std::vector<ApplicationRules> applications;
};

struct TraceRules {
  std::vector<CategoryRules> categories;
};

// The rules of the file's text, or nothing with the reason in `error`.
std::optional<TraceRules> ReadTraceRules(std::wstring_view text, std::wstring* error);

// Reads and decodes the file first; a missing or undecodable file is refused too.
std::optional<TraceRules> LoadTraceRules(const std::wstring& path, std::wstring* error);

// Splits "a;b;;c" at `separator` into its non-empty, trimmed pieces.
std::vector<std::wstring> SplitList(std::wstring_view list, wchar_t separator = L';');

}  // namespace velamen::scourer
