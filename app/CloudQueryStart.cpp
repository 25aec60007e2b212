#include "app/CloudQueryStart.h"

#include <windows.h>

#include <memory>

#include "antitrack/CloudQuery.h"
#include "suitelink/TrustedLoading.h"

namespace velamen {

ScopedHandle StartCloudAntiTrackQuery(const std::wstring& suiteFolder) {
  // The query lives until the process ends: its worker may use it up to the
  // wait at the end of the run, which waits on the handle answered here.
  // One query per run.
  static std::unique_ptr<CloudAntiTrackQuery> query;
  if (query) return ScopedHandle();
  query = StartCloudFlagQuery(suiteFolder, TrustedLibraryLoader());
  HANDLE worker = nullptr;
  if (query->Worker() == nullptr ||
      !::DuplicateHandle(::GetCurrentProcess(), query->Worker(), ::GetCurrentProcess(), &worker, SYNCHRONIZE, FALSE,
                         0)) {
    return ScopedHandle();
  }
  return ScopedHandle(worker);
}

}  // namespace velamen
