#pragma once
// The engine's trace definitions, read from its data file (ScourerRules.xml
// beside the library):
//
//   <scourer>
//     <category name="浏览器">
//       <application id="chrome" name="Google Chrome" programs="chrome.exe">
//         <files folder="{LocalAppData}\Google\Chrome\User Data\*\Cache" names="*" subfolders="1"/>
//         <registry key="HKCU\Software\X" values="*" subkeys="1"/>
//         <clipboard/>
//       </application>
//     </category>
//   </scourer>
//
// A folder expression starts at an anchor, a known folder ("{LocalAppData}")
// or an environment variable ("%LOCALAPPDATA%"), followed by components; a
// component holding "*" or "?" stands for every subfolder whose name matches
// (every browser profile, say). Names and values are lists of wildcard
// patterns separated by ";". Anything the engine could misread (an unknown
// element or attribute, a folder without anchor, a ".." component, a
// duplicate id) makes the whole file invalid rather than half-applied.

#include <optional>
#include <string>
#include <vector>

#include "xml/XmlDocument.h"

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

// The rules of a parsed data file, or nothing with the reason in `error`.
std::optional<TraceRules> ReadTraceRules(const XmlDocument& document, std::wstring* error);

// Splits "a;b;;c" into its non-empty pieces.
std::vector<std::wstring> SplitPatternList(std::wstring_view list);

}  // namespace velamen::scourer
