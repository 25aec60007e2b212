#include "app/CrashReporter.h"

#include "app/TrustedLoading.h"

namespace velamen {

void InitCrashReporter(const std::wstring& suiteFolder) {
  // Never freed: its exception filter must outlive every crash it may
  // report, including one during the process's own exit.
  static HMODULE reporter = nullptr;
  const std::wstring path = suiteFolder + L"\\CrashReport.dll";
  if (reporter != nullptr || !IsTrustedFile(path)) return;
  reporter = TrustedLoadLibrary(path);
  using InitializeFn = BOOL(WINAPI*)();
  const auto initialize =
      reporter ? reinterpret_cast<InitializeFn>(reinterpret_cast<void*>(::GetProcAddress(reporter, "Initialize")))
               : nullptr;
  if (initialize != nullptr) initialize();
}

}  // namespace velamen
