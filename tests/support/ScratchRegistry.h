#pragma once
// Redirects HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER of the whole process
// onto fresh empty keys for the lifetime of the object, then removes them.
// The override applies to every thread, so only one may exist at a time.

#include <windows.h>

#include <string>

#include "common/UniqueHandle.h"

namespace velamen::test {

class ScratchRegistry {
 public:
  ScratchRegistry();
  ~ScratchRegistry();
  ScratchRegistry(const ScratchRegistry&) = delete;
  ScratchRegistry& operator=(const ScratchRegistry&) = delete;

  // False when the scratch keys could not be made; the real hives are then
  // left as they are and tests must not go on.
  bool ok() const { return ok_; }

  // Where the scratch hives live, relative to the real HKEY_CURRENT_USER.
  const std::wstring& root() const { return root_; }

 private:
  std::wstring root_;
  ScopedHKey machine_;
  ScopedHKey user_;
  bool ok_ = false;
};

}  // namespace velamen::test
