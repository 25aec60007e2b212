/*
 * Expands a rule template into concrete paths by querying the file system. PrepareTemplate expands
 * the base expression and appends the add path. It then either enumerates the subfolders that
 * replace a "\*\" wildcard or registers the single resulting path. A candidate that still holds a
 * "*" is itself enumerated with FindFirstFileW. Each trusted program is joined from its expanded
 * folder and its file name.
 */
#include "fileprotect/TemplateExpansion.h"

#include <windows.h>

#include "common/UniqueHandle.h"

namespace velamen {
namespace {

constexpr wchar_t kSubfolderWildcard[] = L"\\*\\";

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsReparsePoint(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool IsDotEntry(const wchar_t* name) { return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0; }

// Calls `visit` with every entry the pattern finds but "." and "..".
template <typename Visit>
void ForEachEntry(const std::wstring& pattern, Visit visit) {
  WIN32_FIND_DATAW data;
  const ScopedFindHandle find(::FindFirstFileW(pattern.c_str(), &data));
  // An invalid handle means nothing matched and nothing is visited.
  if (!find) return;
  do {
    if (!IsDotEntry(data.cFileName)) visit(data);
  } while (::FindNextFileW(find.get(), &data));
}

std::wstring FolderOf(const std::wstring& path) {
  const size_t separator = path.find_last_of(L'\\');
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

bool IsExcluded(const std::wstring& name, const std::vector<std::wstring>& patterns) {
  for (const std::wstring& pattern : patterns) {
    if (NameMatchesPattern(name, pattern)) return true;
  }
  return false;
}

void AddCandidate(const std::wstring& candidate, std::vector<std::wstring>& paths) {
  if (candidate.find(L'*') != std::wstring::npos) {
    const std::wstring folder = FolderOf(candidate);
    // Wildcard matches are added as listed, without a reparse-point or exclusion check.
    ForEachEntry(candidate, [&](const WIN32_FIND_DATAW& entry) { paths.push_back(folder + L"\\" + entry.cFileName); });
    return;
  }
  // A plain path is added even when missing (its attributes are then invalid); it is left out only
  // when it is a reparse point.
  if (!IsReparsePoint(::GetFileAttributesW(candidate.c_str()))) paths.push_back(candidate);
}

void AddSubfolders(const std::wstring& base, size_t wildcard, const std::vector<std::wstring>& patterns,
                   std::vector<std::wstring>& paths) {
  const std::wstring prefix = base.substr(0, wildcard);
  // Only the first "\*\" is split on. Example: "C:\A\*\Data" gives prefix "C:\A" and suffix
  // "Data".
  const std::wstring suffix = base.substr(wildcard + wcslen(kSubfolderWildcard));
  std::vector<std::wstring> subfolders;
  ForEachEntry(prefix + L"\\*.*", [&](const WIN32_FIND_DATAW& entry) {
    const bool folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder && !IsReparsePoint(entry.dwFileAttributes) && !IsExcluded(entry.cFileName, patterns)) {
      subfolders.emplace_back(entry.cFileName);
    }
  });
  // Names are collected first, so any enumeration in AddCandidate starts after the outer one has
  // ended.
  for (const std::wstring& subfolder : subfolders) {
    std::wstring candidate = AppendPathComponent(prefix, subfolder);
    if (!suffix.empty()) candidate = AppendPathComponent(candidate, suffix);
    AddCandidate(candidate, paths);
  }
}

}  // namespace

std::wstring AppendPathComponent(const std::wstring& base, const std::wstring& component) {
  size_t start = 0;
  while (start < component.size() && component[start] == L'\\') ++start;
  if (base.empty()) return component.substr(start);
  const bool separated = base.back() == L'\\';
  return base + (separated ? L"" : L"\\") + component.substr(start);
}

void PrepareTemplate(ProtectRuleTemplate& rule, const PathMacroEnvironment& environment) {
  rule.exclusionPatterns = SplitDroppingEmpty(rule.excludeDir, L"||");
  std::wstring base = PathMacroExpander(rule.dataPath, environment);
  if (base.empty()) return;
  // The existence check applies only to a base without a wildcard. It runs before addPath is
  // appended, so only the base itself must exist.
  if (base.find(kSubfolderWildcard) == std::wstring::npos && !Exists(base)) return;
  if (!rule.addPath.empty()) base = AppendPathComponent(base, rule.addPath);
  if (const size_t wildcard = base.find(kSubfolderWildcard); wildcard != std::wstring::npos) {
    AddSubfolders(base, wildcard, rule.exclusionPatterns, rule.protectedPaths);
  } else {
    AddCandidate(base, rule.protectedPaths);
  }
  for (const TrustedApp& app : rule.apps) {
    const std::wstring folder = PathMacroExpander(app.path, environment);
    // Only the folder's existence is checked, not the program file's.
    if (!folder.empty() && Exists(folder)) rule.trustedPrograms.push_back(AppendPathComponent(folder, app.exe));
  }
}

}  // namespace velamen
