#pragma once
// The verdicts already given in this process, so that a program trusting the
// same suite files again and again hashes each one once. A verdict holds only
// for the file content it was given on (FileIdentity) and for the catalog it
// was judged by: a replaced file, or a new catalog, is judged afresh.
//
// Threads: any; every member takes the cache's lock.

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "suite/qornetbase/FileIdentity.h"

namespace velamen::netbase {

class VerdictCache {
 public:
  // Forgets every verdict when the catalog is not the one they were given by.
  void UseCatalog(const std::optional<FileIdentity>& catalog);

  // `path` as the caller named it; compared without case.
  std::optional<int> Find(const std::wstring& path, const FileIdentity& file) const;
  void Store(const std::wstring& path, const FileIdentity& file, int verdict);

 private:
  struct Entry {
    FileIdentity file;
    int verdict;
  };

  mutable std::mutex lock_;
  std::optional<FileIdentity> catalog_;
  std::map<std::wstring, Entry> verdicts_;  // by lower-case path
};

}  // namespace velamen::netbase
