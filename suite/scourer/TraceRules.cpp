/*
 * Parses the rule text into TraceRules: [category] sections with name and registry keys, then
 * [application:id] sections with name, programs, clipboard, files and registry keys. RuleReader
 * walks the text line by line, holding a pointer to the application being read, and stops at the
 * first error, reporting it with its line number. LoadTraceRules reads the file, decodes UTF-8 or
 * UTF-16 LE and passes the text to ReadTraceRules. SplitList trims each piece and drops the empty
 * ones.
 */
#include "suite/scourer/TraceRules.h"

#include <windows.h>

#include <cstring>
#include <set>

#include "common/UniqueHandle.h"
#include "common/Utf8Text.h"
#include "suite/scourer/FolderExpression.h"
#include "suite/scourer/RegistryTraces.h"
#include "suite/scourer/WildcardMatch.h"

namespace velamen::scourer {
namespace {

constexpr wchar_t kApplicationPrefix[] = L"application:";
// The data file is a few kilobytes; anything near this is no rule file.
constexpr LONGLONG kMaxFileBytes = 4 << 20;

// Carriage returns are trimmed so CRLF lines read like LF lines; for example "  a b \r" gives "a
// b", and an all-blank text gives empty.
std::wstring_view Trim(std::wstring_view text) {
  const size_t first = text.find_first_not_of(L" \t\r");
  if (first == std::wstring_view::npos) return {};
  const size_t last = text.find_last_not_of(L" \t\r");
  return text.substr(first, last - first + 1);
}

class RuleReader {
 public:
  explicit RuleReader(std::wstring* error) : error_(error) {}

  std::optional<TraceRules> Read(std::wstring_view text) {
    size_t start = 0;
    // The <= also reads the part after the last newline; "a\n" gives the lines "a" and "", and the
    // empty one is skipped.
    while (start <= text.size()) {
      size_t end = text.find(L'\n', start);
      if (end == std::wstring_view::npos) end = text.size();
      ++line_;
      if (!ReadLine(Trim(text.substr(start, end - start)))) return std::nullopt;
      start = end + 1;
    }
    // The last application has no later section to finish it, so it is checked here.
    if (application_ != nullptr && !FinishApplication()) return std::nullopt;
    return std::move(rules_);
  }

 private:
  bool Fail(const std::wstring& reason) {
    *error_ = L"line " + std::to_wstring(line_) + L": " + reason;
    return false;
  }

  bool ReadLine(std::wstring_view line) {
    if (line.empty() || line.front() == L';' || line.front() == L'#') return true;
    if (line.front() == L'[') {
      // "[" alone fails here, and "[]" reaches StartSection with an empty name and fails as an
      // unknown section.
      if (line.back() != L']') return Fail(L"a section name does not end with ]");
      return StartSection(Trim(line.substr(1, line.size() - 2)));
    }
    // The first '=' splits, so a value may hold '=' itself.
    const size_t equals = line.find(L'=');
    if (equals == std::wstring_view::npos) return Fail(L"neither a section nor key = value");
    const std::wstring key(Trim(line.substr(0, equals)));
    const std::wstring_view value = Trim(line.substr(equals + 1));
    // Keys go to the open application, or else to the last category, which can only happen before
    // that category's first application.
    if (application_ != nullptr) return ApplicationKey(key, value);
    if (!rules_.categories.empty()) return CategoryKey(key, value);
    return Fail(L"\"" + key + L"\" stands before any section");
  }

  bool StartSection(std::wstring_view name) {
    // The previous application is finished before a new section starts, so its check reports a
    // line inside the next section header.
    if (application_ != nullptr && !FinishApplication()) return false;
    application_ = nullptr;
    if (name == L"category") {
      rules_.categories.emplace_back();
      return true;
    }
    if (!name.starts_with(kApplicationPrefix)) return Fail(L"unknown section [" + std::wstring(name) + L"]");
    if (rules_.categories.empty()) return Fail(L"an application before any [category]");
    // std::size counts the terminator, hence the -1; "application: web " gives the id "web".
    const std::wstring id(Trim(name.substr(std::size(kApplicationPrefix) - 1)));
    if (id.empty()) return Fail(L"an application without id");
    // Ids must be unique across all categories, compared case-folded.
    if (!ids_.insert(FoldCase(id)).second) return Fail(L"the id \"" + id + L"\" is used twice");
    // application_ is set afresh after each emplace_back and is null while a category is added, so
    // growth of either vector never leaves it pointing at old storage.
    application_ = &rules_.categories.back().applications.emplace_back();
    application_->id = id;
    return true;
  }

  bool ReadFlag(std::wstring_view value, const std::wstring& key, bool* flag) {
    // Only exactly "0" or "1"; "true" or " 1" after trimming are not accepted.
    if (value != L"0" && value != L"1") return Fail(L"\"" + key + L"\" must be 0 or 1");
    *flag = value == L"1";
    return true;
  }

  bool CategoryKey(const std::wstring& key, std::wstring_view value) {
    CategoryRules& category = rules_.categories.back();
    if (key == L"name") {
      category.name = value;
      return true;
    }
    if (key == L"registry") return ReadFlag(value, key, &category.registryOnly);
    return Fail(L"unknown key \"" + key + L"\" of a category");
  }

  bool ApplicationKey(const std::wstring& key, std::wstring_view value) {
    if (key == L"name") {
      application_->name = value;
    } else if (key == L"programs") {
      application_->programs = SplitList(value);
    } else if (key == L"clipboard") {
      return ReadFlag(value, key, &application_->clipboard);
    } else if (key == L"files") {
      FileRule rule;
      if (!ReadRule(value, L"subfolders", &rule.folder, &rule.names, &rule.subfolders)) return false;
      std::wstring reason;
      // Parsed here only to reject a bad folder with its line number; the engine parses it again.
      if (!ParseFolderExpression(rule.folder, &reason)) return Fail(L"folder \"" + rule.folder + L"\": " + reason);
      application_->files.push_back(std::move(rule));
    } else if (key == L"registry") {
      RegistryRule rule;
      if (!ReadRule(value, L"subkeys", &rule.key, &rule.values, &rule.subkeys)) return false;
      if (!ParseRegistryKeyPath(rule.key)) return Fail(L"the key \"" + rule.key + L"\" is not below HKCU or HKLM");
      application_->registry.push_back(std::move(rule));
    } else {
      return Fail(L"unknown key \"" + key + L"\" of an application");
    }
    return true;
  }

  // "where | patterns [| tree]".
  bool ReadRule(std::wstring_view value, std::wstring_view treeWord, std::wstring* where,
                std::vector<std::wstring>* patterns, bool* tree) {
    // Empty parts are dropped, so "x || y" counts as two parts.
    const std::vector<std::wstring> parts = SplitList(value, L'|');
    if (parts.size() < 2 || parts.size() > 3) return Fail(L"a rule is \"where | patterns\" with an optional third part");
    *where = parts[0];
    *patterns = SplitList(parts[1]);
    if (patterns->empty()) return Fail(L"a rule without patterns");
    for (const std::wstring& pattern : *patterns) {
      // Patterns match names inside the rule's folder or key, never paths.
      if (pattern.find_first_of(L"\\/") != std::wstring::npos) {
        return Fail(L"the pattern \"" + pattern + L"\" holds a path separator");
      }
    }
    if (parts.size() == 3 && parts[2] != treeWord) return Fail(L"the third part may only be \"" + std::wstring(treeWord) + L"\"");
    *tree = parts.size() == 3;
    return true;
  }

  bool FinishApplication() {
    const CategoryRules& category = rules_.categories.back();
    // Checked at the end of the section because keys may come in any order; registry rules remain
    // allowed.
    if (category.registryOnly && (!application_->files.empty() || application_->clipboard)) {
      return Fail(L"the registry category holds application \"" + application_->id + L"\" with other traces");
    }
    return true;
  }

  std::wstring* error_;
  TraceRules rules_;
  ApplicationRules* application_ = nullptr;  // the section being read, in rules_
  std::set<std::wstring> ids_;               // case-folded: ids are looked up without regard to case
  int line_ = 0;
};

// UTF-8 (with or without its byte order mark) or UTF-16 LE with its mark.
std::optional<std::wstring> DecodeRuleFile(const std::string& bytes) {
  // A leading FF FE marks UTF-16 LE; an odd byte count cannot be whole units and is rejected.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::wstring text((bytes.size() - 2) / 2, L'\0');
    // Copies the units as they are, relying on wchar_t being two bytes on Windows.
    std::memcpy(text.data(), bytes.data() + 2, text.size() * sizeof(wchar_t));
    return text;
  }
  std::string_view utf8(bytes);
  // The UTF-8 mark is optional and removed before conversion.
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  return StrictWideFromUtf8(utf8);
}

}  // namespace

std::optional<TraceRules> ReadTraceRules(std::wstring_view text, std::wstring* error) {
  return RuleReader(error).Read(text);
}

std::optional<TraceRules> LoadTraceRules(const std::wstring& path, std::wstring* error) {
  // FILE_SHARE_READ lets others read the file while it loads but not write to it.
  ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  LARGE_INTEGER size{};
  // The size is checked before anything is allocated.
  if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxFileBytes) {
    *error = L"the file is missing, unreadable or too large";
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  // An empty file skips ReadFile and decodes to empty text, which parses to rules with no
  // categories.
  if (!bytes.empty() && (!::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                         read != bytes.size())) {
    *error = L"the file cannot be read";
    return std::nullopt;
  }
  const std::optional<std::wstring> text = DecodeRuleFile(bytes);
  if (!text) {
    *error = L"the file is neither UTF-8 nor UTF-16 with a byte order mark";
    return std::nullopt;
  }
  return ReadTraceRules(*text, error);
}

// For example SplitList(L" a | | b ", L'|') gives {"a", "b"}; an empty list gives no pieces.
std::vector<std::wstring> SplitList(std::wstring_view list, wchar_t separator) {
  std::vector<std::wstring> pieces;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(separator, start);
    if (end == std::wstring_view::npos) end = list.size();
    const std::wstring_view piece = Trim(list.substr(start, end - start));
    if (!piece.empty()) pieces.emplace_back(piece);
    start = end + 1;
  }
  return pieces;
}

}  // namespace velamen::scourer
