#pragma once
// The built-in protection rules of the suite's rule file
// ("pivacyitems/fileprotectrule") and the file-type names it gives by
// extension ("pivacyitems/fileprotecttype"), as written, before any path is
// expanded for this machine (TemplateExpansion.h does that).

#include <string>
#include <string_view>
#include <vector>

#include "xml/XmlDocument.h"

namespace velamen {

// A program a built-in rule trusts: a path expression of its folder and the
// program's file name.
struct TrustedApp {
  std::wstring path;
  std::wstring exe;
};

struct ProtectRuleTemplate {
  std::wstring name;
  std::wstring dataPath;    // path expression of the base folder or file
  std::wstring addPath;     // appended to the base; may hold "\*\", "*" and "?"
  std::wstring excludeDir;  // subfolder-name patterns joined by "||"
  std::vector<std::wstring> exclusionPatterns;
  std::vector<TrustedApp> apps;
  // Filled by PrepareTemplate.
  std::vector<std::wstring> protectedPaths;
  std::vector<std::wstring> trustedPrograms;
};

// One "item" of "pivacyitems/fileprotecttype".
struct FileTypeName {
  std::wstring name;
  std::wstring fileExt;  // extensions joined by ";", as written
};

// Every "item" child (any case) of the rule section, in document order, even
// one without attributes; other children are left alone. Nothing when the
// document has no such section.
std::vector<ProtectRuleTemplate> ReadRuleTemplates(const XmlDocument& document);
std::vector<FileTypeName> ReadFileTypeNames(const XmlDocument& document);

// The pieces of `text` between the separators, empty ones dropped.
std::vector<std::wstring> SplitDroppingEmpty(std::wstring_view text, std::wstring_view separator);

// Whether a folder name matches an exclusion pattern: equal without regard to
// case, or, both lower-cased, "*" standing for any run of characters and "?"
// for any one, across the whole name.
bool NameMatchesPattern(std::wstring_view name, std::wstring_view pattern);

std::wstring LowerCased(std::wstring_view text);

}  // namespace velamen
