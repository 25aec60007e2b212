#include "app/CrashReporter.h"

#include "app/TrustedLoading.h"
#include "common/UniqueHandle.h"

namespace velamen {

void InitCrashReporter(const std::wstring& suiteFolder) {
  // Its exception filter must outlive every crash it may report.
  static ScopedModule reporter;
  const std::wstring path = suiteFolder + L"\\CrashReport.dll";
  if (reporter || !IsTrustedFile(path)) return;
  reporter.reset(TrustedLoadLibrary(path));
  using InitializeFn = BOOL(WINAPI*)();
  const auto initialize =
      reporter ? reinterpret_cast<InitializeFn>(reinterpret_cast<void*>(::GetProcAddress(reporter.get(), "Initialize")))
               : nullptr;
  if (initialize != nullptr) initialize();
}

}  // namespace velamen
