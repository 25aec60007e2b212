#include "suite/qornetbase/CatalogVerification.h"

#include <windows.h>

#include "common/ModulePath.h"
#include "suite/qornetbase/FileDigest.h"
#include "suite/qornetbase/SignatureService.h"
#include "suite/qornetbase/SuiteCatalog.h"

namespace velamen::netbase {
namespace {

// The folder of this library, which is the suite folder.
std::wstring LibraryFolder() {
  HMODULE self = nullptr;  // not owned
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&LibraryFolder), &self)) {
    return {};
  }
  const std::wstring path = ModuleFilePath(self);
  const size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

}  // namespace

bool VerifyAgainstCatalog(const std::wstring& path, int* verdict) {
  *verdict = kVerdictNone;
  const auto digest = Sha256OfFile(path);
  if (!digest) return false;
  // Read on every call: the catalog is small, and a rebuilt suite must not
  // be judged by a stale copy.
  const SuiteCatalog catalog = SuiteCatalog::Load(LibraryFolder() + L"\\" + kCatalogFileName);
  *verdict = catalog.Verdict(*digest, path);
  return true;
}

}  // namespace velamen::netbase
