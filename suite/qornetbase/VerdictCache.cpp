/*
 * Maps each case-folded path, under one lock, to the file identity and verdict last stored for it.
 * Find answers only while the caller's identity equals the stored one, and UseCatalog empties the
 * map when the catalog identity changes.
 */
#include "suite/qornetbase/VerdictCache.h"

#include <windows.h>

namespace velamen::netbase {
namespace {

// The file system's own case folding, so that two spellings of one path share a verdict.
std::wstring FoldCase(std::wstring path) {
  if (!path.empty()) ::CharLowerBuffW(path.data(), static_cast<DWORD>(path.size()));
  return path;
}

}  // namespace

void VerdictCache::UseCatalog(const std::optional<FileIdentity>& catalog) {
  const std::lock_guard guard(lock_);
  // The same catalog, or nullopt twice, keeps the verdicts.
  if (catalog == catalog_) return;
  catalog_ = catalog;
  verdicts_.clear();
}

std::optional<int> VerdictCache::Find(const std::wstring& path, const FileIdentity& file) const {
  const std::lock_guard guard(lock_);
  const auto found = verdicts_.find(FoldCase(path));
  if (found == verdicts_.end() || !(found->second.file == file)) return std::nullopt;
  return found->second.verdict;
}

void VerdictCache::Store(const std::wstring& path, const FileIdentity& file, int verdict) {
  const std::lock_guard guard(lock_);
  verdicts_[FoldCase(path)] = Entry{file, verdict};
}

}  // namespace velamen::netbase
