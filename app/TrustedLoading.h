#pragma once
// Loading suite libraries and starting suite programs only after the trust
// decision.

#include <windows.h>

#include <string>

#include "app/TrustDecision.h"

namespace velamen {

// The suite's name in the damaged-file prompt.
inline constexpr wchar_t kSuiteDisplayName[] = L"QorSafeGuard";

// The forms without `sources` use SuiteTrustSources().

// True when the file may be used; false when it does not exist. A file that
// exists but is not trusted means the suite is damaged: the damaged-file
// prompt is shown and the process ends, so the call does not return.
bool IsTrustedFile(const std::wstring& path, TrustSources& sources);
bool IsTrustedFile(const std::wstring& path);

// The library, loaded with its own folder first in the search order; null
// when the path is relative, missing or not trusted (no prompt). The caller
// owns the handle (wrap it in a ScopedModule).
HMODULE TrustedLoadLibrary(const std::wstring& path, TrustSources& sources);
HMODULE TrustedLoadLibrary(const std::wstring& path);

// The file a shell target names: a quoted target shorter than 260 characters
// is judged by the text between its first and last character, any other
// target as it stands.
std::wstring ShellTargetTrustSubject(const std::wstring& target);

// Opens the target through the shell (verb "open", shown) when its file is
// trusted; the target is passed unchanged, quotes included.
void TrustedShellOpen(const std::wstring& target);

}  // namespace velamen
