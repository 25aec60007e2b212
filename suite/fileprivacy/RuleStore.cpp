/*
 * Stores the RuleBook under kRulesStoreKey in HKEY_LOCAL_MACHINE. Each rule is a subkey named by
 * its decimal id, holding Path, Name, Type and Enabled, plus Trusted and Blocked subkeys with one
 * string value per entry, named by its number. The key itself holds NextRuleId and
 * NextEntryNumber. LoadRuleBook reads everything and raises both counters past every id and number
 * it finds. SaveRule writes the counters, then writes or deletes a single rule's subkey.
 */
#include "suite/fileprivacy/RuleStore.h"

#include <algorithm>
#include <optional>

#include "common/RegKey.h"
#include "suite/fileprivacy/StoreKeys.h"

namespace velamen::fileprivacy {
namespace {

constexpr wchar_t kNextRuleIdValue[] = L"NextRuleId";
constexpr wchar_t kNextEntryNumberValue[] = L"NextEntryNumber";
constexpr wchar_t kNameValue[] = L"Name";
constexpr wchar_t kPathValue[] = L"Path";
constexpr wchar_t kTypeValue[] = L"Type";
constexpr wchar_t kEnabledValue[] = L"Enabled";
constexpr wchar_t kTrustedKey[] = L"Trusted";
constexpr wchar_t kBlockedKey[] = L"Blocked";

// A positive decimal number written without sign, blanks or leading zeros.
std::optional<DWORD> ParseNumber(const std::wstring& text) {
  // Examples: "12" gives 12, while "", "0", "012" and anything over ten characters are refused.
  // Ten digits always fit in a ULONGLONG, so the loop cannot overflow. "4294967296" fails the
  // check against MAXDWORD.
  if (text.empty() || text.size() > 10 || text[0] == L'0') return std::nullopt;
  ULONGLONG value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + static_cast<ULONGLONG>(c - L'0');
  }
  if (value > MAXDWORD) return std::nullopt;
  return static_cast<DWORD>(value);
}

std::vector<RuleEntry> LoadEntries(const RegKey& rule, const wchar_t* subkey, DWORD* nextNumber) {
  std::vector<RuleEntry> entries;
  RegKey key;
  if (key.Open(rule.Get(), subkey, KEY_READ) != ERROR_SUCCESS) return entries;
  for (const std::wstring& name : key.ValueNames()) {
    const std::optional<DWORD> number = ParseNumber(name);
    std::wstring program;
    // A value is skipped when its name is not such a number, it cannot be read as a string, or it
    // is empty.
    if (!number || key.ReadString(name, &program) != ERROR_SUCCESS || program.empty()) continue;
    // The counter ends one past the largest number seen. For example, entries 3 and 9 with a
    // counter of 5 leave it at 10.
    entries.push_back({*number, std::move(program)});
    *nextNumber = std::max(*nextNumber, *number + 1);
  }
  // Sorted by number, so the result does not depend on the order the registry lists values in.
  std::sort(entries.begin(), entries.end(), [](const RuleEntry& a, const RuleEntry& b) { return a.number < b.number; });
  return entries;
}

std::optional<Rule> LoadRule(const RegKey& rules, const std::wstring& name, DWORD id, DWORD* nextNumber) {
  RegKey key;
  Rule rule;
  rule.id = id;
  // A missing Enabled value leaves the rule enabled. A missing Type leaves it 0. A missing or
  // empty Path drops the rule entirely.
  DWORD enabled = 1;
  if (key.Open(rules.Get(), name, KEY_READ) != ERROR_SUCCESS || key.ReadString(kPathValue, &rule.path) != ERROR_SUCCESS ||
      rule.path.empty()) {
    return std::nullopt;
  }
  (void)key.ReadString(kNameValue, &rule.name);
  (void)key.ReadDword(kTypeValue, &rule.type);
  (void)key.ReadDword(kEnabledValue, &enabled);
  rule.enabled = enabled != 0;
  rule.trusted = LoadEntries(key, kTrustedKey, nextNumber);
  rule.blocked = LoadEntries(key, kBlockedKey, nextNumber);
  return rule;
}

bool SaveEntries(const RegKey& rule, const wchar_t* subkey, const std::vector<RuleEntry>& entries) {
  RegKey key;
  if (key.Create(rule.Get(), subkey, KEY_ALL_ACCESS) != ERROR_SUCCESS) return false;
  bool saved = true;
  for (const RuleEntry& entry : entries) {
    // The write comes before && saved, so every entry is still attempted after an earlier failure.
    saved = key.WriteString(std::to_wstring(entry.number), entry.program) == ERROR_SUCCESS && saved;
  }
  // Any value whose name is not the number of a current entry is deleted, e.g. an entry just
  // removed from the list.
  for (const std::wstring& name : key.ValueNames()) {
    const std::optional<DWORD> number = ParseNumber(name);
    const bool current = number && std::any_of(entries.begin(), entries.end(),
                                                [&](const RuleEntry& entry) { return entry.number == *number; });
    if (!current) (void)key.DeleteValue(name);
  }
  return saved;
}

bool WriteRule(const RegKey& rules, const Rule& rule) {
  RegKey key;
  // Create opens the rule's subkey if it exists and makes it otherwise.
  if (key.Create(rules.Get(), std::to_wstring(rule.id), KEY_ALL_ACCESS) != ERROR_SUCCESS) return false;
  bool saved = key.WriteString(kPathValue, rule.path) == ERROR_SUCCESS;
  saved = key.WriteString(kNameValue, rule.name) == ERROR_SUCCESS && saved;
  saved = key.WriteDword(kTypeValue, rule.type) == ERROR_SUCCESS && saved;
  saved = key.WriteDword(kEnabledValue, rule.enabled ? 1 : 0) == ERROR_SUCCESS && saved;
  saved = SaveEntries(key, kTrustedKey, rule.trusted) && saved;
  return SaveEntries(key, kBlockedKey, rule.blocked) && saved;
}

}  // namespace

RuleBook LoadRuleBook() {
  RuleBook book;
  RegKey rules;
  if (rules.Open(HKEY_LOCAL_MACHINE, kRulesStoreKey, KEY_READ) != ERROR_SUCCESS) return book;
  (void)rules.ReadDword(kNextRuleIdValue, &book.nextRuleId);
  (void)rules.ReadDword(kNextEntryNumberValue, &book.nextEntryNumber);
  // Raised to at least 1 whether the value was read or not: AddRule answers 0 for failure, so 0
  // must never become an id.
  book.nextRuleId = std::max<DWORD>(book.nextRuleId, 1);
  book.nextEntryNumber = std::max<DWORD>(book.nextEntryNumber, 1);
  for (const std::wstring& name : rules.SubkeyNames()) {
    const std::optional<DWORD> id = ParseNumber(name);
    if (!id) continue;
    if (std::optional<Rule> rule = LoadRule(rules, name, *id, &book.nextEntryNumber)) {
      book.rules.push_back(std::move(*rule));
      // nextRuleId ends past every loaded id, even if the stored counter was lower.
      book.nextRuleId = std::max(book.nextRuleId, *id + 1);
    }
  }
  // Sorted into the ascending id order RuleBook declares.
  std::sort(book.rules.begin(), book.rules.end(), [](const Rule& a, const Rule& b) { return a.id < b.id; });
  return book;
}

bool SaveRule(const RuleBook& book, DWORD id) {
  RegKey rules;
  if (rules.Create(HKEY_LOCAL_MACHINE, kRulesStoreKey, KEY_ALL_ACCESS) != ERROR_SUCCESS) return false;
  // Counters first: should the rule's write fail, its id is still never
  // handed out again.
  bool saved = rules.WriteDword(kNextRuleIdValue, book.nextRuleId) == ERROR_SUCCESS;
  saved = rules.WriteDword(kNextEntryNumberValue, book.nextEntryNumber) == ERROR_SUCCESS && saved;
  const auto rule = std::find_if(book.rules.begin(), book.rules.end(), [&](const Rule& r) { return r.id == id; });
  if (rule == book.rules.end()) {
    // A rule no longer in the book has its subkey tree deleted. A subkey that is already gone
    // still counts as success.
    const LONG status = RegKey::DeleteTree(rules.Get(), std::to_wstring(id), 0);
    return (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) && saved;
  }
  return WriteRule(rules, *rule) && saved;
}

}  // namespace velamen::fileprivacy
