#pragma once

#include <string>

namespace velamen {

// Loads the suite's crash reporter ("CrashReport.dll" of the suite folder)
// when it is trusted and lets it install its handler; kept loaded for the
// rest of the process. Silently skipped when missing.
void InitCrashReporter(const std::wstring& suiteFolder);

}  // namespace velamen
