/*
 * Reads built-in rule templates and file-type names from two fixed sections of the suite's rule
 * XML, and provides the name helpers that template expansion uses. Element and attribute names
 * match without regard to case, and unknown attributes and children are skipped. An exclusion
 * pattern matches a folder name either by case-insensitive equality or, with both sides
 * lower-cased, by a wildcard match that runs without deep backtracking.
 */
#include "fileprotect/RuleTemplate.h"

#include <windows.h>

#include "common/CaseInsensitive.h"

namespace velamen {
namespace {

constexpr wchar_t kRuleSection[] = L"pivacyitems/fileprotectrule";
constexpr wchar_t kTypeSection[] = L"pivacyitems/fileprotecttype";

// Attributes apply in document order, so of two spellings of one name the
// later wins.
ProtectRuleTemplate ReadTemplate(XmlElement item) {
  ProtectRuleTemplate rule;
  for (const XmlAttribute& attribute : item.Attributes()) {
    if (attribute.NameIs(L"name", XmlCase::kIgnore)) {
      rule.name = attribute.value;
    } else if (attribute.NameIs(L"datapath", XmlCase::kIgnore)) {
      rule.dataPath = attribute.value;
    } else if (attribute.NameIs(L"addpath", XmlCase::kIgnore)) {
      rule.addPath = attribute.value;
    } else if (attribute.NameIs(L"excludedir", XmlCase::kIgnore)) {
      rule.excludeDir = attribute.value;
    }
  }
  for (XmlElement child : item.Children()) {
    // Only "app" children become trusted programs. An app without "path" or "exe" keeps that field
    // empty.
    if (!child.NameIs(L"app", XmlCase::kIgnore)) continue;
    TrustedApp app;
    for (const XmlAttribute& attribute : child.Attributes()) {
      if (attribute.NameIs(L"path", XmlCase::kIgnore)) {
        app.path = attribute.value;
      } else if (attribute.NameIs(L"exe", XmlCase::kIgnore)) {
        app.exe = attribute.value;
      }
    }
    rule.apps.push_back(std::move(app));
  }
  return rule;
}

FileTypeName ReadTypeName(XmlElement item) {
  FileTypeName type;
  // Same rule as ReadTemplate: when a name is spelled twice, the later attribute wins.
  for (const XmlAttribute& attribute : item.Attributes()) {
    if (attribute.NameIs(L"name", XmlCase::kIgnore)) {
      type.name = attribute.value;
    } else if (attribute.NameIs(L"fileext", XmlCase::kIgnore)) {
      type.fileExt = attribute.value;
    }
  }
  return type;
}

// "*" any run (also empty), "?" any one character, over the whole name. The
// last "*" seen is where a failed match resumes, so no input backtracks more
// than once per character.
bool WildcardMatch(std::wstring_view name, std::wstring_view pattern) {
  size_t n = 0;
  size_t p = 0;
  size_t starAt = std::wstring_view::npos;
  size_t resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == L'*') {
      starAt = p++;
      resumeAt = n;
    } else if (starAt != std::wstring_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

}  // namespace

std::vector<ProtectRuleTemplate> ReadRuleTemplates(const XmlDocument& document) {
  std::vector<ProtectRuleTemplate> templates;
  // Only direct children of the section are read.
  for (XmlElement child : document.Find(kRuleSection).Children()) {
    if (child.NameIs(L"item", XmlCase::kIgnore)) templates.push_back(ReadTemplate(child));
  }
  return templates;
}

std::vector<FileTypeName> ReadFileTypeNames(const XmlDocument& document) {
  std::vector<FileTypeName> types;
  for (XmlElement child : document.Find(kTypeSection).Children()) {
    if (child.NameIs(L"item", XmlCase::kIgnore)) types.push_back(ReadTypeName(child));
  }
  return types;
}

std::vector<std::wstring> SplitDroppingEmpty(std::wstring_view text, std::wstring_view separator) {
  std::vector<std::wstring> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    // An empty separator yields the whole text as one piece, or none for empty text. The break on
    // the last piece ends the loop. Example: "||a||||b" split on "||" gives "a" and "b".
    size_t end = separator.empty() ? std::wstring_view::npos : text.find(separator, start);
    if (end == std::wstring_view::npos) end = text.size();
    if (end > start) pieces.emplace_back(text.substr(start, end - start));
    start = end + separator.size();
    if (end == text.size()) break;
  }
  return pieces;
}

std::wstring LowerCased(std::wstring_view text) {
  std::wstring lower(text);
  // The empty check keeps a zero-length buffer away from CharLowerBuffW.
  if (!lower.empty()) ::CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
  return lower;
}

bool NameMatchesPattern(std::wstring_view name, std::wstring_view pattern) {
  // Equality is tried first; the wildcard match runs only when it fails.
  return EqualsIgnoringCase(name, pattern) || WildcardMatch(LowerCased(name), LowerCased(pattern));
}

}  // namespace velamen
