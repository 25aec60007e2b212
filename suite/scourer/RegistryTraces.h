#pragma once
// Registry-value traces: listing the values a rule names and deleting one.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "suite/scourer/Trace.h"
#include "suite/scourer/TraceRules.h"

namespace velamen::scourer {

struct RegistryKeyPath {
  HKEY root = nullptr;
  std::wstring rootName;  // "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE", as traces show it
  std::wstring subkey;
};

// "HKCU\..." / "HKEY_CURRENT_USER\..." and the same for HKLM, any case,
// with a non-empty subkey; nothing for anything else.
std::optional<RegistryKeyPath> ParseRegistryKeyPath(std::wstring_view text);

// Lists the values the rule names (named values only: a key's unnamed
// default value is no trace). False when the scan was stopped.
bool CollectRegistryTraces(const RegistryRule& rule, uint32_t ruleIndex, ScanProgress& progress);

// Deletes the value when it is still where the rule reaches and its name
// still matches.
CleanOutcome DeleteRegistryTrace(const Trace& trace, const RegistryRule& rule);

}  // namespace velamen::scourer
