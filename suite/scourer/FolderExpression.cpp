/*
 * Parses folder expressions into an anchor and literal or wildcard components, and expands the
 * anchor to a drive-rooted folder. ParseFolderExpression splits the text on backslashes and reads
 * the first piece as either a braced known-folder name, checked against the table through
 * KnownFolderId, or one percent-delimited variable name. It refuses empty, dot or
 * separator-bearing components. ExpandAnchor asks the EngineEnvironment for the anchor's value and
 * keeps it only when it starts with a drive letter, colon and backslash and contains no "\.."
 * sequence.
 */
#include "suite/scourer/FolderExpression.h"

#include <knownfolders.h>

#include "common/CaseInsensitive.h"

namespace velamen::scourer {
namespace {

struct KnownFolderEntry {
  std::wstring_view name;
  const KNOWNFOLDERID* id;
};

const KnownFolderEntry kKnownFolders[] = {
    {L"LocalAppData", &FOLDERID_LocalAppData},     {L"LocalAppDataLow", &FOLDERID_LocalAppDataLow},
    {L"RoamingAppData", &FOLDERID_RoamingAppData}, {L"Profile", &FOLDERID_Profile},
    {L"Recent", &FOLDERID_Recent},                 {L"InternetCache", &FOLDERID_InternetCache},
    {L"Cookies", &FOLDERID_Cookies},               {L"History", &FOLDERID_History},
};

// Splits on every backslash and keeps empty pieces, so "a\\b" gives "a", "", "b" and a trailing
// backslash gives a final empty piece. Because the loop runs while start <= size, empty text still
// yields one empty piece, so the result is never empty and pieces.front() below is always valid.
std::vector<std::wstring_view> SplitComponents(std::wstring_view text) {
  std::vector<std::wstring_view> components;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(L'\\', start);
    if (end == std::wstring_view::npos) end = text.size();
    components.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

bool IsDriveRooted(std::wstring_view path) {
  return path.size() >= 3 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
         path[1] == L':' && path[2] == L'\\';
}

}  // namespace

const KNOWNFOLDERID* KnownFolderId(std::wstring_view name) {
  for (const KnownFolderEntry& entry : kKnownFolders) {
    if (EqualsIgnoringCase(entry.name, name)) return entry.id;
  }
  return nullptr;
}

std::optional<FolderExpression> ParseFolderExpression(std::wstring_view text, std::wstring* reason) {
  const std::vector<std::wstring_view> pieces = SplitComponents(text);
  const std::wstring_view anchor = pieces.front();
  FolderExpression expression;
  // The size check means the braces must enclose at least one character; "{}" falls through to the
  // refusal branch.
  if (anchor.size() > 2 && anchor.front() == L'{' && anchor.back() == L'}') {
    expression.anchorName = anchor.substr(1, anchor.size() - 2);
    if (KnownFolderId(expression.anchorName) == nullptr) {
      *reason = L"unknown known folder \"" + expression.anchorName + L"\"";
      return std::nullopt;
    }
  } else if (anchor.size() > 2 && anchor.front() == L'%' && anchor.back() == L'%' &&
             anchor.substr(1, anchor.size() - 2).find(L'%') == std::wstring_view::npos) {
    expression.anchorIsVariable = true;
    expression.anchorName = anchor.substr(1, anchor.size() - 2);
  } else {
    *reason = L"it does not start with a {known folder} or one %variable%";
    return std::nullopt;
  }
  for (size_t i = 1; i < pieces.size(); ++i) {
    const std::wstring_view component = pieces[i];
    // Empty components come from doubled or trailing backslashes. '/' and ':' are refused so a
    // component cannot act as a separator or drive reference, while '*' and '?' pass, which lets
    // wildcard components through. The reported index counts the anchor as 0.
    if (component.empty() || component == L"." || component == L".." ||
        component.find_first_of(L"/:\"<>|") != std::wstring_view::npos) {
      *reason = L"component " + std::to_wstring(i) + L" is empty or no plain name";
      return std::nullopt;
    }
    expression.components.emplace_back(component);
  }
  return expression;
}

std::wstring ExpandAnchor(const FolderExpression& expression, const EngineEnvironment& environment) {
  std::wstring folder = expression.anchorIsVariable ? environment.Variable(expression.anchorName)
                                                    : environment.KnownFolder(expression.anchorName);
  while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  // This is a plain substring search, so a component such as "..x" is refused as well as an exact
  // "..".
  if (!IsDriveRooted(folder) || folder.find(L"\\..") != std::wstring::npos) return {};
  // Example: "D:\" passes the checks and becomes "D:".
  if (folder.size() == 3) folder.pop_back();  // "C:" + "\component"
  return folder;
}

}  // namespace velamen::scourer
