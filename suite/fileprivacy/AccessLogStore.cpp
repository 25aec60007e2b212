/*
 * Keeps the access log as a ring of binary registry values under HKLM, each named by its
 * zero-padded serial. FirstSerial marks the oldest record kept and NextSerial the next serial to
 * assign. Append writes the new record, then deletes from the front until at most capacity_
 * remain. ReadAll returns the well-formed records in serial order.
 */
#include "suite/fileprivacy/AccessLogStore.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <optional>

#include "common/RegKey.h"
#include "suite/fileprivacy/StoreKeys.h"

namespace velamen::fileprivacy {
namespace {

constexpr wchar_t kFirstSerialValue[] = L"FirstSerial";
constexpr wchar_t kNextSerialValue[] = L"NextSerial";
constexpr size_t kSerialDigits = 10;

std::wstring SerialName(DWORD serial) {
  wchar_t name[kSerialDigits + 1];
  // Ten digits fit every DWORD, so names sort as text in the same order as their numbers. For
  // example, serial 42 becomes 0000000042.
  std::swprintf(name, kSerialDigits + 1, L"%010lu", static_cast<unsigned long>(serial));
  return name;
}

std::optional<DWORD> ParseSerial(const std::wstring& name) {
  if (name.size() != kSerialDigits) return std::nullopt;
  // A ULONGLONG holds any ten digits (at most 9,999,999,999) without overflow, so the range check
  // below can reject values such as 4294967296. The counter values and other names fail the length
  // or digit test.
  ULONGLONG value = 0;
  for (wchar_t c : name) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + static_cast<ULONGLONG>(c - L'0');
  }
  if (value == 0 || value > MAXDWORD) return std::nullopt;
  return static_cast<DWORD>(value);
}

std::vector<DWORD> StoredSerials(const RegKey& log) {
  std::vector<DWORD> serials;
  for (const std::wstring& name : log.ValueNames()) {
    if (const std::optional<DWORD> serial = ParseSerial(name)) serials.push_back(*serial);
  }
  std::sort(serials.begin(), serials.end());
  return serials;
}

}  // namespace

bool AccessLogStore::Append(AccessLogRecord& record) const {
  RegKey log;
  if (log.Create(HKEY_LOCAL_MACHINE, kLogStoreKey, KEY_ALL_ACCESS) != ERROR_SUCCESS) return false;
  DWORD first = 0;
  DWORD next = 0;
  // Counters lost with a damaged key are taken from the records themselves.
  if (log.ReadDword(kFirstSerialValue, &first) != ERROR_SUCCESS ||
      log.ReadDword(kNextSerialValue, &next) != ERROR_SUCCESS || first == 0 || next < first) {
    // For example, stored serials 5 to 9 give first 5 and next 10. An empty key starts both
    // counters at 1.
    const std::vector<DWORD> serials = StoredSerials(log);
    first = serials.empty() ? 1 : serials.front();
    next = serials.empty() ? 1 : serials.back() + 1;
  }
  // The caller's record is stamped with its serial before it is written, so the stored copy and
  // the caller's copy both carry that serial.
  record.serial = next;
  if (log.WriteBinary(SerialName(next), &record, sizeof(record)) != ERROR_SUCCESS) return false;
  ++next;
  while (next - first > capacity_) (void)log.DeleteValue(SerialName(first++));
  // Returns false if either counter write fails, even though the record itself is already stored.
  return log.WriteDword(kNextSerialValue, next) == ERROR_SUCCESS &&
         log.WriteDword(kFirstSerialValue, first) == ERROR_SUCCESS;
}

std::vector<AccessLogRecord> AccessLogStore::ReadAll() const {
  std::vector<AccessLogRecord> records;
  RegKey log;
  // A missing key yields an empty list.
  if (log.Open(HKEY_LOCAL_MACHINE, kLogStoreKey, KEY_READ) != ERROR_SUCCESS) return records;
  for (DWORD serial : StoredSerials(log)) {
    std::vector<BYTE> bytes;
    // A value that cannot be read, or has the wrong length, is skipped rather than failing the
    // whole read.
    if (log.ReadBinary(SerialName(serial), &bytes) != ERROR_SUCCESS || bytes.size() != sizeof(AccessLogRecord)) {
      continue;
    }
    AccessLogRecord record;
    std::memcpy(&record, bytes.data(), sizeof(record));
    // The record's own size field must also match before the record is returned.
    if (record.size == sizeof(AccessLogRecord)) records.push_back(record);
  }
  return records;
}

}  // namespace velamen::fileprivacy
