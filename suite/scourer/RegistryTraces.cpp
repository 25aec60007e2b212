/*
 * Finds and deletes registry values that a rule names by wildcard. ParseRegistryKeyPath turns a
 * rule's key into a root handle, the root's long name and a subkey. CollectKey walks that key,
 * reports each matching named value to ScanProgress as a trace whose text is "key:value" and whose
 * rootLength marks where the key part ends, and descends into subkeys when the rule asks.
 * DeleteRegistryTrace re-parses the rule and recovers the key from that prefix, deleting only a
 * value the rule still covers.
 */
#include "suite/scourer/RegistryTraces.h"

#include "common/CaseInsensitive.h"
#include "common/RegKey.h"
#include "suite/scourer/WildcardMatch.h"

namespace velamen::scourer {
namespace {

// MRU keys are shallow; the bound keeps a key loop (a registry link) finite.
constexpr int kMaxDepth = 16;

struct RootName {
  std::wstring_view shortName;
  std::wstring_view longName;
  HKEY root;
};

const RootName kRoots[] = {
    {L"HKCU", L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {L"HKLM", L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
};

// Returns false only when progress asks to stop or refuses a found trace; a key that cannot be
// opened is skipped with true, so a missing key is no error.
bool CollectKey(HKEY root, const std::wstring& rootName, const std::wstring& subkey, const RegistryRule& rule,
                uint32_t ruleIndex, int depth, ScanProgress& progress) {
  if (progress.ShouldStop()) return false;
  const std::wstring keyText = rootName + L"\\" + subkey;
  progress.Entering(keyText);
  RegKey key;
  if (key.Open(root, subkey, KEY_READ) != ERROR_SUCCESS) return true;
  for (const std::wstring& value : key.ValueNames()) {
    if (value.empty() || !MatchesAnyWildcard(rule.values, value)) continue;
    Trace trace;
    trace.kind = kTraceRegistryValue;
    trace.text = keyText + L":" + value;
    trace.rule = ruleIndex;
    // Storing the key length lets text.substr(0, rootLength) give the key back even when a value
    // name itself contains ':'.
    trace.rootLength = static_cast<uint32_t>(keyText.size());
    trace.valueName = value;
    if (!progress.Found(trace)) return false;
  }
  // depth is 0 at the rule's key; a key at depth 16 still has its values read, but its subkeys are
  // not entered.
  if (!rule.subkeys || depth >= kMaxDepth) return true;
  for (const std::wstring& child : key.SubkeyNames()) {
    if (!CollectKey(root, rootName, subkey + L"\\" + child, rule, ruleIndex, depth + 1, progress)) return false;
  }
  return true;
}

}  // namespace

std::optional<RegistryKeyPath> ParseRegistryKeyPath(std::wstring_view text) {
  const size_t separator = text.find(L'\\');
  // Needs a root name, a backslash and at least one character after it.
  if (separator == std::wstring_view::npos || separator + 1 >= text.size()) return std::nullopt;
  const std::wstring_view head = text.substr(0, separator);
  for (const RootName& root : kRoots) {
    if (EqualsIgnoringCase(head, root.shortName) || EqualsIgnoringCase(head, root.longName)) {
      std::wstring subkey(text.substr(separator + 1));
      while (!subkey.empty() && subkey.back() == L'\\') subkey.pop_back();
      // After trailing backslashes go, an empty subkey (as in "HKCU\\\") or a doubled backslash
      // inside it is refused.
      if (subkey.empty() || subkey.find(L"\\\\") != std::wstring::npos) return std::nullopt;
      // The long root name is always stored, so "HKCU\Software" and "HKEY_CURRENT_USER\Software"
      // produce the same trace text.
      return RegistryKeyPath{root.root, std::wstring(root.longName), std::move(subkey)};
    }
  }
  return std::nullopt;
}

bool CollectRegistryTraces(const RegistryRule& rule, uint32_t ruleIndex, ScanProgress& progress) {
  const std::optional<RegistryKeyPath> path = ParseRegistryKeyPath(rule.key);
  // A rule key that does not parse yields no traces but does not stop the scan.
  if (!path) return true;
  return CollectKey(path->root, path->rootName, path->subkey, rule, ruleIndex, 0, progress);
}

CleanOutcome DeleteRegistryTrace(const Trace& trace, const RegistryRule& rule) {
  const std::optional<RegistryKeyPath> path = ParseRegistryKeyPath(rule.key);
  // A rule that no longer parses, or a name it no longer matches, makes the trace count as gone
  // rather than as remaining.
  if (!path || !MatchesAnyWildcard(rule.values, trace.valueName)) return CleanOutcome::kGone;
  // The value's key must be the rule's key, or below it when the rule says so.
  const std::wstring ruleKey = path->rootName + L"\\" + path->subkey;
  const std::wstring keyText = trace.text.substr(0, trace.rootLength);
  const bool same = EqualsIgnoringCase(keyText, ruleKey);
  // The backslash right after the rule key, and at least one character after it, mean "...\Run"
  // covers "...\Run\X" but not "...\RunOnce".
  const bool below = rule.subkeys && keyText.size() > ruleKey.size() + 1 && keyText[ruleKey.size()] == L'\\' &&
                     EqualsIgnoringCase(std::wstring_view(keyText).substr(0, ruleKey.size()), ruleKey);
  if (!same && !below) return CleanOutcome::kGone;
  RegKey key;
  // Dropping rootName and its backslash recovers the subkey; the checks above guarantee keyText
  // starts with the rule key, which starts with rootName.
  const LONG opened = key.Open(path->root, keyText.substr(path->rootName.size() + 1), KEY_QUERY_VALUE | KEY_SET_VALUE);
  if (opened == ERROR_FILE_NOT_FOUND) return CleanOutcome::kGone;
  if (opened != ERROR_SUCCESS) return CleanOutcome::kRemains;
  DWORD type = 0, bytes = 0;
  // A value already missing counts as gone rather than as a failed delete; any other query error
  // still leads to the delete attempt.
  if (key.QueryValueInfo(trace.valueName, &type, &bytes) == ERROR_FILE_NOT_FOUND) return CleanOutcome::kGone;
  return key.DeleteValue(trace.valueName) == ERROR_SUCCESS ? CleanOutcome::kDeleted : CleanOutcome::kRemains;
}

}  // namespace velamen::scourer
