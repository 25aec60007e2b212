#include "suite/fileprivacy/StoreLock.h"

namespace velamen::fileprivacy {
namespace {

constexpr wchar_t kStoreMutex[] = L"QorSafeFilePrivacyStore";

}  // namespace

StoreLock::StoreLock() : mutex_(::CreateMutexW(nullptr, FALSE, kStoreMutex)) {
  if (!mutex_) return;
  // An owner that died mid-change leaves the mutex abandoned; the state it
  // wrote value by value is still readable, so carry on.
  const DWORD wait = ::WaitForSingleObject(mutex_.get(), INFINITE);
  owned_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}

StoreLock::~StoreLock() {
  if (owned_) ::ReleaseMutex(mutex_.get());
}

}  // namespace velamen::fileprivacy
