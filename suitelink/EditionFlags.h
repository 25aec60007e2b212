#pragma once
// Which edition of the suite this installation is. The suite records the
// mask it computed from its installed sibling products under
// HKLM "SOFTWARE\QorSafe\Velamen", DWORD value "EditionFlags".

#include <windows.h>

namespace velamen {

// Managed team edition: the product name and caption come from the
// organisation's theme.
inline constexpr DWORD kEditionManagedTeam = 0x20;

// The recorded mask, or 0 when none is recorded.
DWORD ReadEditionFlags();
// ReadEditionFlags() computed once for the process (any thread).
DWORD EditionFlags();
inline bool IsManagedTeamEdition() { return (EditionFlags() & kEditionManagedTeam) != 0; }

}  // namespace velamen
