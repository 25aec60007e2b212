/*
 * Works on a RuleBook held in memory: it adds rules and trusted entries, removes rules or entries,
 * and picks the rule covering a file. Rule ids come from nextRuleId. Entry numbers come from the
 * single counter nextEntryNumber, shared by the trusted and blocked lists of every rule, and this
 * code only ever raises both counters. Paths and programs are compared without case. Callers load
 * the book, call these functions and then save the affected rule.
 */
#include "suite/fileprivacy/RuleBook.h"

#include <algorithm>

#include "common/CaseInsensitive.h"
#include "suite/fileprivacy/FilePrivacyContract.h"

namespace velamen::fileprivacy {
namespace {

bool HasProgram(const std::vector<RuleEntry>& entries, std::wstring_view program) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const RuleEntry& entry) { return EqualsIgnoringCase(entry.program, program); });
}

bool RemoveEntry(std::vector<RuleEntry>& entries, DWORD number, std::wstring_view program) {
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const RuleEntry& entry) {
    return entry.number == number && EqualsIgnoringCase(entry.program, program);
  });
  if (found == entries.end()) return false;
  entries.erase(found);
  return true;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool Covers(const std::wstring& path, std::wstring_view file) {
  if (path.empty() || file.size() < path.size() || !EqualsIgnoringCase(file.substr(0, path.size()), path)) {
    return false;
  }
  return file.size() == path.size() || IsSeparator(path.back()) || IsSeparator(file[path.size()]);
}

void AddEntry(RuleBook& book, std::vector<RuleEntry>& entries, std::wstring_view program) {
  // Post-increment: the entry takes the current number and the counter moves on.
  entries.push_back({book.nextEntryNumber++, std::wstring(program)});
}

}  // namespace

DWORD AddRule(RuleBook& book, std::wstring_view path, std::wstring_view trustedProgram, DWORD type,
              std::wstring_view name, bool* changed) {
  *changed = false;
  if (path.empty() || (type != kBuiltInRule && type != kUserRule)) return 0;
  auto rule = std::find_if(book.rules.begin(), book.rules.end(),
                           [&](const Rule& r) { return EqualsIgnoringCase(r.path, path); });
  if (rule == book.rules.end()) {
    // A new rule starts enabled, with empty lists and the next id.
    book.rules.push_back({book.nextRuleId++, std::wstring(name), std::wstring(path), type, true, {}, {}});
    // Re-derived after push_back, since the search left rule at end().
    rule = std::prev(book.rules.end());
    *changed = true;
  }
  if (!trustedProgram.empty() && !HasProgram(rule->trusted, trustedProgram)) {
    AddEntry(book, rule->trusted, trustedProgram);
    *changed = true;
  }
  return rule->id;
}

std::optional<DWORD> RemoveRuleOrEntry(RuleBook& book, DWORD number, std::wstring_view program) {
  if (program.empty()) {
    // An empty program selects removal of the whole rule by id.
    const auto rule = std::find_if(book.rules.begin(), book.rules.end(), [&](const Rule& r) { return r.id == number; });
    if (rule == book.rules.end()) return std::nullopt;
    book.rules.erase(rule);
    return number;
  }
  for (Rule& rule : book.rules) {
    // The trusted list is tried first and || short-circuits, so at most one entry is removed.
    if (RemoveEntry(rule.trusted, number, program) || RemoveEntry(rule.blocked, number, program)) return rule.id;
  }
  return std::nullopt;
}

Rule* FindRule(RuleBook& book, DWORD id) {
  const auto rule = std::find_if(book.rules.begin(), book.rules.end(), [&](const Rule& r) { return r.id == id; });
  return rule == book.rules.end() ? nullptr : &*rule;
}

// Only type 1 maps to account protection; every other type value, including 0, maps to file
// protection.
DWORD ProtectionOf(const Rule& rule) { return rule.type == kBuiltInRule ? kAccountProtection : kFileProtection; }

Rule* CoveringRule(RuleBook& book, std::wstring_view file, const ProtectionSwitches& switches) {
  Rule* best = nullptr;
  for (Rule& rule : book.rules) {
    const bool inForce = ProtectionOf(rule) == kAccountProtection ? switches.accountOn : switches.fileOn;
    if (!rule.enabled || !inForce || !Covers(rule.path, file)) continue;
    // The longest covering path wins. With the strict >, a tie keeps the rule met earlier.
    if (best == nullptr || rule.path.size() > best->path.size()) best = &rule;
  }
  return best;
}

bool Trusts(const Rule& rule, std::wstring_view program) { return HasProgram(rule.trusted, program); }

bool AddBlockedProgram(RuleBook& book, Rule& rule, std::wstring_view program) {
  if (HasProgram(rule.blocked, program)) return false;
  AddEntry(book, rule.blocked, program);
  return true;
}

}  // namespace velamen::fileprivacy
