#pragma once
// What the installed suite's UI components can do, decided once per process
// from their versions.

#include <span>
#include <string>

#include "suitelink/ComponentVersion.h"

namespace velamen {

// Components the suite caption needs (managed team edition only).
std::span<const SuiteComponentRequirement> CaptionComponents();
// Components the program's own message box needs.
std::span<const SuiteComponentRequirement> NewSkinComponents();

// The caption decision for given edition flags: false without the managed
// team bit (the table is not read then), else every caption component passes.
bool CaptionCapabilityFor(DWORD editionFlags, const std::wstring& suiteFolder);

// Computed once for the process from EditionFlags() and UiHostFolder().
bool HasCaptionCapability();
// True when the new skin (the program's own message box) is available.
bool IsNewSkinAvailable();

}  // namespace velamen
