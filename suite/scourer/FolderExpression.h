#pragma once
// The engine's own path expressions (it is a component apart from the
// program and shares none of its configuration): an anchor, then components.
//
//   {LocalAppData}\Google\Chrome\User Data\*\Cache
//   %USERPROFILE%\AppData\Local\Temp
//
// The anchor is a known folder in braces or one environment variable; what
// it expands to must be an absolute path. Components are literal names or
// wildcard patterns naming subfolders; "." and ".." are refused, so an
// expression never climbs above its anchor.

#include <windows.h>
#include <shtypes.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velamen::scourer {

// What anchors expand to. The engine uses the machine's; tests pass their own.
class EngineEnvironment {
 public:
  // The folder of a known-folder name (see KnownFolderId); empty when the
  // user has none.
  virtual std::wstring KnownFolder(std::wstring_view name) const = 0;
  // The value of an environment variable; empty when it is not set.
  virtual std::wstring Variable(std::wstring_view name) const = 0;

 protected:
  ~EngineEnvironment() = default;
};

struct FolderExpression {
  bool anchorIsVariable = false;
  std::wstring anchorName;               // without braces or percent signs
  std::vector<std::wstring> components;  // after the anchor, in order
};

// Nothing, with the reason, for an expression the engine must not act on.
std::optional<FolderExpression> ParseFolderExpression(std::wstring_view text, std::wstring* reason);

// The known folder of a name anchors may use (LocalAppData, LocalAppDataLow,
// RoamingAppData, Profile, Recent, InternetCache, Cookies, History; any
// case); null for any other name.
const KNOWNFOLDERID* KnownFolderId(std::wstring_view name);

// The anchor's folder without trailing backslash; empty when the anchor
// expands to nothing or to no absolute local path (a relative path would
// name a folder that depends on the current directory).
std::wstring ExpandAnchor(const FolderExpression& expression, const EngineEnvironment& environment);

}  // namespace velamen::scourer
