#pragma once
// Using a suite file the suite cannot do without: a file that exists but
// fails the trust decision means the suite is damaged, and the user is told.

#include <string>

#include "suitelink/TrustDecision.h"

namespace velamen {

// True when the file may be used; false when it does not exist. A file that
// exists but is not trusted shows the damaged-file prompt and ends the
// process, so the call does not return. The form without `sources` uses
// SuiteTrustSources().
bool IsTrustedFile(const std::wstring& path, TrustSources& sources);
bool IsTrustedFile(const std::wstring& path);

// The file a shell target names: a quoted target shorter than 260 characters
// is judged by the text between its first and last character, any other
// target as it stands.
std::wstring ShellTargetTrustSubject(const std::wstring& target);

// Opens the target through the shell (verb "open", shown) when its file is
// trusted; the target is passed unchanged, quotes included.
void TrustedShellOpen(const std::wstring& target);

}  // namespace velamen
