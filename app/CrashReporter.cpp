#include "app/CrashReporter.h"

#include "suitelink/TrustedFile.h"
#include "suitelink/TrustedLoading.h"
#include "suitelink/SuitePaths.h"
#include "common/DllEntry.h"

namespace velamen {

void InitCrashReporter(const std::wstring& suiteFolder) {
  // Never freed: its exception filter must outlive every crash it may
  // report, including one during the process's own exit.
  static HMODULE reporter = nullptr;
  const std::wstring path = suiteFolder + kCrashReporterFile;
  if (reporter != nullptr || !IsTrustedFile(path)) return;
  reporter = TrustedLoadLibrary(path).release();
  using InitializeFn = BOOL(WINAPI*)();
  if (const DllEntry<InitializeFn> initialize(reporter, "Initialize"); initialize) initialize();
}

}  // namespace velamen
