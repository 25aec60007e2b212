/*
 * Implements the four engine slots. CheckAccess checks both paths and hands them, with the current
 * time and this object's log store, to the shared access check. The enumeration slots copy the
 * whole log into a Snapshot, which is stored in a map under lock_ and keyed by a number. Records
 * appended after BeginLogEnumeration never show up in an enumeration already begun.
 */
#include "suite/fileprivacy/EngineObject.h"

#include "suite/fileprivacy/AccessCheck.h"

namespace velamen::fileprivacy {

LONG __stdcall EngineObject::CheckAccess(const wchar_t* program, const wchar_t* file, DWORD operation) {
  if (program == nullptr || file == nullptr || program[0] == L'\0' || file[0] == L'\0') return E_INVALIDARG;
  return static_cast<LONG>(fileprivacy::CheckAccess(program, file, operation, UnixTimeNow(), log_));
}

LogEnumeration __stdcall EngineObject::BeginLogEnumeration(DWORD log, DWORD reserved1, DWORD reserved2) {
  if (log != kAccessLog || reserved1 != 0 || reserved2 != 0) return 0;
  // The registry read happens before lock_ is taken, so other enumerations are not held up while
  // it runs.
  Snapshot snapshot{log_.ReadAll(), 0};
  if (snapshot.records.empty()) return 0;
  const std::lock_guard<std::mutex> guard(lock_);
  // Never 0, and not one that is still open after the counter wrapped.
  do {
    // After the counter reaches its largest value, ++ wraps it to 0. That value is skipped, and
    // the next free number is used, e.g. 1 if it is no longer open.
    ++lastEnumeration_;
  } while (lastEnumeration_ == 0 || enumerations_.count(lastEnumeration_) != 0);
  enumerations_.emplace(lastEnumeration_, std::move(snapshot));
  return lastEnumeration_;
}

LONG __stdcall EngineObject::NextLogRecord(LogEnumeration enumeration, AccessLogRecord* record) {
  // The size is checked before locking, so a badly sized record is refused even for an unknown
  // enumeration.
  if (record == nullptr || record->size != sizeof(AccessLogRecord)) return E_INVALIDARG;
  const std::lock_guard<std::mutex> guard(lock_);
  const auto found = enumerations_.find(enumeration);
  if (found == enumerations_.end()) return E_INVALIDARG;
  Snapshot& snapshot = found->second;
  // Once next equals the record count, every later call answers S_FALSE again without advancing.
  if (snapshot.next == snapshot.records.size()) return S_FALSE;
  *record = snapshot.records[snapshot.next++];
  return S_OK;
}

void __stdcall EngineObject::EndLogEnumeration(LogEnumeration enumeration) {
  const std::lock_guard<std::mutex> guard(lock_);
  enumerations_.erase(enumeration);
}

}  // namespace velamen::fileprivacy
