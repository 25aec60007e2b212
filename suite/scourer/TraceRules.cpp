#include "suite/scourer/TraceRules.h"

#include <set>

#include "suite/scourer/FolderExpression.h"
#include "suite/scourer/RegistryTraces.h"
#include "suite/scourer/WildcardMatch.h"

namespace velamen::scourer {
namespace {

constexpr wchar_t kRootName[] = L"scourer";

class RuleReader {
 public:
  explicit RuleReader(std::wstring* error) : error_(error) {}

  std::optional<TraceRules> Read(XmlElement root) {
    if (!root.NameIs(kRootName)) return Fail(L"the root element is not <scourer>");
    TraceRules rules;
    for (XmlElement child : root.Children()) {
      if (!child.NameIs(L"category")) return Fail(L"unknown element <" + std::wstring(child.Name()) + L">");
      CategoryRules category;
      if (!ReadCategory(child, &category)) return std::nullopt;
      rules.categories.push_back(std::move(category));
    }
    return rules;
  }

 private:
  std::nullopt_t Fail(const std::wstring& reason) {
    *error_ = reason;
    return std::nullopt;
  }

  bool Failed(const std::wstring& reason) {
    *error_ = reason;
    return false;
  }

  // Every attribute of the element must be one of `known`.
  bool OnlyKnownAttributes(XmlElement element, std::initializer_list<std::wstring_view> known) {
    for (const XmlAttribute& attribute : element.Attributes()) {
      bool found = false;
      for (std::wstring_view name : known) found = found || attribute.NameIs(name);
      if (!found) {
        return Failed(L"unknown attribute \"" + std::wstring(attribute.name) + L"\" of <" +
                      std::wstring(element.Name()) + L">");
      }
    }
    return true;
  }

  bool ReadFlag(XmlElement element, std::wstring_view name, bool* flag) {
    const auto value = element.Attribute(name);
    if (!value) return true;
    if (*value != L"0" && *value != L"1") {
      return Failed(L"\"" + std::wstring(name) + L"\" of <" + std::wstring(element.Name()) + L"> must be 0 or 1");
    }
    *flag = *value == L"1";
    return true;
  }

  bool ReadPatterns(XmlElement element, std::wstring_view name, std::vector<std::wstring>* patterns) {
    *patterns = SplitPatternList(element.Attribute(name).value_or(L""));
    if (patterns->empty()) return Failed(L"<" + std::wstring(element.Name()) + L"> has no " + std::wstring(name));
    for (const std::wstring& pattern : *patterns) {
      if (pattern.find_first_of(L"\\/") != std::wstring::npos) {
        return Failed(L"the pattern \"" + pattern + L"\" holds a path separator");
      }
    }
    return true;
  }

  bool ReadCategory(XmlElement element, CategoryRules* category) {
    if (!OnlyKnownAttributes(element, {L"name", L"registry"})) return false;
    category->name = element.Attribute(L"name").value_or(L"");
    if (!ReadFlag(element, L"registry", &category->registryOnly)) return false;
    for (XmlElement child : element.Children()) {
      if (!child.NameIs(L"application")) return Failed(L"unknown element <" + std::wstring(child.Name()) + L">");
      ApplicationRules application;
      if (!ReadApplication(child, &application)) return false;
      if (category->registryOnly && (!application.files.empty() || application.clipboard)) {
        return Failed(L"the registry category holds application \"" + application.id + L"\" with other traces");
      }
      category->applications.push_back(std::move(application));
    }
    return true;
  }

  bool ReadApplication(XmlElement element, ApplicationRules* application) {
    if (!OnlyKnownAttributes(element, {L"id", L"name", L"programs"})) return false;
    application->id = element.Attribute(L"id").value_or(L"");
    application->name = element.Attribute(L"name").value_or(L"");
    application->programs = SplitPatternList(element.Attribute(L"programs").value_or(L""));
    if (application->id.empty()) return Failed(L"an <application> has no id");
    if (!ids_.insert(FoldCase(application->id)).second) return Failed(L"the id \"" + application->id + L"\" is used twice");
    for (XmlElement child : element.Children()) {
      if (child.NameIs(L"files")) {
        FileRule rule;
        if (!ReadFileRule(child, &rule)) return false;
        application->files.push_back(std::move(rule));
      } else if (child.NameIs(L"registry")) {
        RegistryRule rule;
        if (!ReadRegistryRule(child, &rule)) return false;
        application->registry.push_back(std::move(rule));
      } else if (child.NameIs(L"clipboard")) {
        if (!OnlyKnownAttributes(child, {})) return false;
        application->clipboard = true;
      } else {
        return Failed(L"unknown element <" + std::wstring(child.Name()) + L">");
      }
    }
    return true;
  }

  bool ReadFileRule(XmlElement element, FileRule* rule) {
    if (!OnlyKnownAttributes(element, {L"folder", L"names", L"subfolders"})) return false;
    rule->folder = element.Attribute(L"folder").value_or(L"");
    std::wstring reason;
    if (!ParseFolderExpression(rule->folder, &reason)) return Failed(L"folder \"" + rule->folder + L"\": " + reason);
    return ReadPatterns(element, L"names", &rule->names) && ReadFlag(element, L"subfolders", &rule->subfolders);
  }

  bool ReadRegistryRule(XmlElement element, RegistryRule* rule) {
    if (!OnlyKnownAttributes(element, {L"key", L"values", L"subkeys"})) return false;
    rule->key = element.Attribute(L"key").value_or(L"");
    if (!ParseRegistryKeyPath(rule->key)) return Failed(L"the key \"" + rule->key + L"\" is not below HKCU or HKLM");
    return ReadPatterns(element, L"values", &rule->values) && ReadFlag(element, L"subkeys", &rule->subkeys);
  }

  std::wstring* error_;
  std::set<std::wstring> ids_;  // lower-cased: ids are looked up without regard to case
};

}  // namespace

std::optional<TraceRules> ReadTraceRules(const XmlDocument& document, std::wstring* error) {
  return RuleReader(error).Read(document.Root());
}

std::vector<std::wstring> SplitPatternList(std::wstring_view list) {
  std::vector<std::wstring> pieces;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(L';', start);
    if (end == std::wstring_view::npos) end = list.size();
    if (end > start) pieces.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

}  // namespace velamen::scourer
