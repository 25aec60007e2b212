#pragma once
// The plug-in's rules as one set in memory, and what they decide about an
// access. Pure logic: RuleStore loads and saves the set, the entry points
// hold the store lock around each change.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velamen::fileprivacy {

// A program a rule trusts or has blocked; numbers are unique in the book.
struct RuleEntry {
  DWORD number = 0;
  std::wstring program;
};

struct Rule {
  DWORD id = 0;
  std::wstring name;
  std::wstring path;
  DWORD type = 0;
  bool enabled = true;
  std::vector<RuleEntry> trusted;
  std::vector<RuleEntry> blocked;
};

struct RuleBook {
  std::vector<Rule> rules;  // ascending ids
  DWORD nextRuleId = 1;
  DWORD nextEntryNumber = 1;
};

// The switches that decide which rules are in force.
struct ProtectionSwitches {
  bool fileOn = false;
  bool accountOn = false;
};

// The rule for `path` (compared without case) gets `trustedProgram` (may be
// empty) as a trusted entry unless it has it already; without such a rule a
// new one is made with the next id. Answers the rule's id, or 0 when the path
// is empty or the type is not a RuleType (the book is then unchanged).
// *changed tells whether anything needs saving.
DWORD AddRule(RuleBook& book, std::wstring_view path, std::wstring_view trustedProgram, DWORD type,
              std::wstring_view name, bool* changed);

// An empty `program` removes the rule whose id is `number`; otherwise the
// first entry, trusted before blocked, with that number and that program
// (compared without case). Answers the id of the rule that was removed or
// changed; nothing when no rule or entry matched.
std::optional<DWORD> RemoveRuleOrEntry(RuleBook& book, DWORD number, std::wstring_view program);

Rule* FindRule(RuleBook& book, DWORD id);

// The enabled rule, among those whose protection is on, that covers `file`
// (its path, or anything below it), the most specific one first; null when
// none does.
Rule* CoveringRule(RuleBook& book, std::wstring_view file, const ProtectionSwitches& switches);

// Which switch puts a rule in force.
DWORD ProtectionOf(const Rule& rule);

bool Trusts(const Rule& rule, std::wstring_view program);

// Adds `program` to the rule's blocked entries unless it is there already;
// true when added.
bool AddBlockedProgram(RuleBook& book, Rule& rule, std::wstring_view program);

}  // namespace velamen::fileprivacy
