#include "suite/qornetbase/CatalogVerification.h"

#include <windows.h>

#include <memory>
#include <mutex>

#include "common/ModulePath.h"
#include "common/UniqueHandle.h"
#include "suite/qornetbase/FileDigest.h"
#include "suite/qornetbase/FileIdentity.h"
#include "suite/qornetbase/SignatureService.h"
#include "suite/qornetbase/SuiteCatalog.h"
#include "suite/qornetbase/VerdictCache.h"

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

ScopedHandle OpenForReading(const std::wstring& path) {
  return ScopedHandle(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

// The catalog as last read, read again whenever its file changed: a rebuilt
// suite must never be judged by a stale copy.
class CatalogHolder {
 public:
  // The catalog for this call; its identity tells the verdict cache which
  // catalog its verdicts belong to.
  std::shared_ptr<const SuiteCatalog> Current(std::optional<FileIdentity>* identity) {
    const std::wstring path = LibraryFolder() + L"\\" + kCatalogFileName;
    const ScopedHandle file = OpenForReading(path);
    *identity = file ? IdentityOf(file.get()) : std::nullopt;
    const std::lock_guard guard(lock_);
    if (!*identity || *identity != identity_) {
      catalog_ = std::make_shared<const SuiteCatalog>(SuiteCatalog::Load(path));
      identity_ = *identity;
    }
    return catalog_;
  }

 private:
  std::mutex lock_;
  std::optional<FileIdentity> identity_;
  std::shared_ptr<const SuiteCatalog> catalog_;
};

CatalogHolder& Catalog() {
  static CatalogHolder holder;
  return holder;
}

VerdictCache& Verdicts() {
  static VerdictCache cache;
  return cache;
}

}  // namespace

bool VerifyAgainstCatalog(const std::wstring& path, int* verdict) {
  *verdict = kVerdictNone;
  const ScopedHandle file = OpenForReading(path);
  if (!file) return false;
  std::optional<FileIdentity> catalogIdentity;
  const std::shared_ptr<const SuiteCatalog> catalog = Catalog().Current(&catalogIdentity);
  // Without a catalog identity (none, or unreadable) nothing is cached.
  if (catalogIdentity) Verdicts().UseCatalog(catalogIdentity);

  const std::optional<FileIdentity> before = IdentityOf(file.get());
  if (catalogIdentity && before) {
    if (const std::optional<int> known = Verdicts().Find(path, *before)) {
      *verdict = *known;
      return true;
    }
  }
  const auto digest = Sha256OfOpenFile(file.get());
  if (!digest) return false;
  *verdict = catalog->Verdict(*digest, path);
  // A file written to while it was hashed keeps no verdict: the content hashed
  // may be neither the old nor the new one.
  const std::optional<FileIdentity> after = IdentityOf(file.get());
  if (catalogIdentity && before && before == after) Verdicts().Store(path, *before, *verdict);
  return true;
}

}  // namespace velamen::netbase
