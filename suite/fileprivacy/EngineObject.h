#pragma once
// The engine object of entry 10: the driver's access checks and the log's
// enumerations. Each enumeration is a snapshot taken when it begins, handed
// out as a number the object looks up, so a stale or made-up handle is
// refused instead of followed.

#include <map>
#include <mutex>
#include <vector>

#include "suite/fileprivacy/AccessLogStore.h"
#include "suite/fileprivacy/FilePrivacyContract.h"

namespace velamen::fileprivacy {

class EngineObject final : public IEngineObject {
 public:
  explicit EngineObject(AccessLogStore log = AccessLogStore()) : log_(log) {}

  LONG __stdcall CheckAccess(const wchar_t* program, const wchar_t* file, DWORD operation) override;
  LogEnumeration __stdcall BeginLogEnumeration(DWORD log, DWORD reserved1, DWORD reserved2) override;
  LONG __stdcall NextLogRecord(LogEnumeration enumeration, AccessLogRecord* record) override;
  void __stdcall EndLogEnumeration(LogEnumeration enumeration) override;

 private:
  struct Snapshot {
    std::vector<AccessLogRecord> records;
    size_t next = 0;
  };

  AccessLogStore log_;
  std::mutex lock_;  // guards the two below
  std::map<LogEnumeration, Snapshot> enumerations_;
  LogEnumeration lastEnumeration_ = 0;
};

}  // namespace velamen::fileprivacy
