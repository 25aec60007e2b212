/*
 * Decides a file access reported by the driver against the stored rules and switches, and records
 * what follows. Every covered access leaves one log record. A blocked access also counts a block
 * and may add the program to the rule. The whole check runs under StoreLock, so the rule book
 * loaded, changed and saved here cannot change in between through another holder of that lock.
 */
#include "suite/fileprivacy/AccessCheck.h"

#include <algorithm>
#include <cstring>

#include "suite/fileprivacy/RuleStore.h"
#include "suite/fileprivacy/StoreLock.h"
#include "suite/fileprivacy/SwitchStore.h"

namespace velamen::fileprivacy {
namespace {

constexpr LONGLONG kFileTimeUnitsPerSecond = 10'000'000;
constexpr LONGLONG kUnixEpochInFileTimeSeconds = 11'644'473'600;

// Copies at most kLogPathChars - 1 characters and always terminates the field, so a longer path
// keeps only its first kLogPathChars - 1 characters.
void CopyPath(wchar_t (&field)[kLogPathChars], std::wstring_view path) {
  const size_t chars = std::min(path.size(), kLogPathChars - 1);
  std::memcpy(field, path.data(), chars * sizeof(wchar_t));
  field[chars] = L'\0';
}

}  // namespace

AccessLogRecord MakeAccessRecord(const Rule& rule, std::wstring_view program, std::wstring_view file,
                                 DWORD operation, DWORD result, LONGLONG unixTime) {
  AccessLogRecord record;
  // Zeroing first clears the padding and the unused tails of the path fields. The record is stored
  // as raw bytes, so this leaves no leftover memory in it.
  std::memset(&record, 0, sizeof(record));
  record.size = sizeof(record);
  record.time = unixTime;
  record.ruleId = rule.id;
  record.ruleType = rule.type;
  CopyPath(record.program, program);
  CopyPath(record.file, file);
  record.operation = operation;
  record.protection = ProtectionOf(rule);
  record.result = result;
  return record;
}

DWORD CheckAccess(std::wstring_view program, std::wstring_view file, DWORD operation, LONGLONG unixTime,
                  const AccessLogStore& log) {
  StoreLock lock;
  RuleBook book = LoadRuleBook();
  Rule* rule = CoveringRule(book, file, ReadSwitches());
  // An access that no rule covers is let through and leaves no log record.
  if (rule == nullptr) return kAccessLetThrough;
  const DWORD result = Trusts(*rule, program) ? kAccessLetThrough : kAccessBlocked;
  AccessLogRecord record = MakeAccessRecord(*rule, program, file, operation, result, unixTime);
  (void)log.Append(record);
  if (result == kAccessBlocked) {
    (void)CountBlockedAccess(ProtectionOf(*rule));
    // The book is saved under the same lock it was loaded under, so the save cannot overwrite a
    // change made by another holder of the lock.
    if (AddBlockedProgram(book, *rule, program)) (void)SaveRule(book, rule->id);
  }
  return result;
}

LONGLONG UnixTimeNow() {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  const LONGLONG units = (static_cast<LONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  // FILETIME counts 100-ns units from 1601. Dividing gives seconds, and subtracting the
  // 11,644,473,600 seconds between 1601 and 1970 moves the origin to the Unix epoch.
  return units / kFileTimeUnitsPerSecond - kUnixEpochInFileTimeSeconds;
}

}  // namespace velamen::fileprivacy
