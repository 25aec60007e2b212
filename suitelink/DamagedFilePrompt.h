#pragma once
// What the user sees when a suite file exists but fails the trust decision:
// an offer to download the installer, after which the process ends.

#include <functional>
#include <optional>
#include <string>

#include "suitelink/TrustDecision.h"

namespace velamen {

// The prompt's text, cut to fit 2047 characters.
std::wstring BuildDamagedFileMessage(const std::wstring& path, const std::wstring& productName);

// The installer to offer. A stable address other than the built-in one wins;
// otherwise the stable installer only when the suite's version library says
// the installed suite is not a beta (`isBetaVersion` answers 0), the beta one
// in every other case, including when the library cannot be asked.
std::wstring ChooseInstallerAddress(const std::wstring& stableAddress,
                                    const std::function<std::optional<int>()>& isBetaVersion);

// IsBetaVersion of the version library in the registered install folder,
// loaded after the trust decision of `sources`; nothing when the folder, the
// library or the export is missing or the library is not trusted.
std::optional<int> QueryInstalledSuiteIsBeta(TrustSources& sources);

// Asks whether to download the installer, opens it on "Yes", and ends the
// process with exit code 0 whatever the answer.
[[noreturn]] void ShowDamagedFilePrompt(const std::wstring& path, const std::wstring& productName);

}  // namespace velamen
