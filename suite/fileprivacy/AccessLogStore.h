#pragma once
// The access log in the registry (StoreKeys.h): one REG_BINARY value per
// record, named by its serial in ten digits, with the counters "FirstSerial"
// and "NextSerial". Holds the newest `capacity` records; older ones are
// dropped as new ones arrive.

#include <windows.h>

#include <vector>

#include "suite/fileprivacy/FilePrivacyContract.h"

namespace velamen::fileprivacy {

inline constexpr DWORD kLogCapacity = 1000;

class AccessLogStore {
 public:
  explicit AccessLogStore(DWORD capacity = kLogCapacity) : capacity_(capacity) {}

  // Gives the record the next serial and stores it. Callers hold a StoreLock.
  bool Append(AccessLogRecord& record) const;

  // Oldest first; values of another size or with another size field are
  // skipped.
  std::vector<AccessLogRecord> ReadAll() const;

 private:
  DWORD capacity_;
};

}  // namespace velamen::fileprivacy
