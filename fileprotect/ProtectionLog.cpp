/*
 * Turns file-privacy access-log records into display rows and trace lines. Record times are
 * seconds since 1970, converted to local time through FILETIME, whose 100-nanosecond ticks count
 * from 1601. Program and file paths are read from fixed-size fields that may lack a terminator.
 * FormatLogRow ties these together: it picks the skin's blocked or let-through format and fills it
 * with FormatTwoTexts instead of printf.
 */
#include "fileprotect/ProtectionLog.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace velamen {
namespace {

using namespace fileprivacy;

// Seconds from 1601-01-01 to 1970-01-01, and FILETIME ticks per second.
constexpr LONGLONG kEpochDifferenceSeconds = 11644473600LL;
constexpr LONGLONG kTicksPerSecond = 10000000LL;
// The last whole second a FILETIME can hold, from 1970.
constexpr LONGLONG kLastShownSeconds = 0x7FFFFFFFFFFFFFFFLL / kTicksPerSecond - kEpochDifferenceSeconds;

// A fixed field need not hold its terminator: read no further than the field.
std::wstring FieldText(const wchar_t (&field)[kLogPathChars]) { return std::wstring(field, wcsnlen(field, kLogPathChars)); }

std::wstring FileNameOf(const std::wstring& path) {
  const size_t separator = path.find_last_of(L"\\/");
  // Both kinds of slash count as separators. A path with none comes back whole, and a trailing
  // separator gives an empty name.
  return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

}  // namespace

void SortNewestFirst(std::vector<AccessLogRecord>& records) {
  std::sort(records.begin(), records.end(),
            [](const AccessLogRecord& a, const AccessLogRecord& b) { return a.time > b.time; });
}

std::wstring OperationWord(DWORD operation) {
  switch (operation) {
    case kOperationCreate: return L"创建";
    case kOperationOpen: return L"打开";
    case kOperationRead: return L"读取";
    case kOperationWrite: return L"写入";
    case kOperationRename: return L"重命名";
    case kOperationDelete: return L"删除";
    default: return {};
  }
}

std::wstring ResultWord(DWORD result) {
  switch (result) {
    case kAccessBlocked: return L"阻止";
    case kAccessLetThrough: return L"放过";
    default: return {};
  }
}

std::wstring LogTraceLine(const AccessLogRecord& record) {
  wchar_t head[64];
  // The fixed buffers hold only the numbers. The two paths are joined in between as strings, so
  // swprintf never truncates them.
  swprintf(head, std::size(head), L"[%d] [%d] [", static_cast<int>(record.ruleId), static_cast<int>(record.ruleType));
  wchar_t middle[32];
  swprintf(middle, std::size(middle), L"] [%d] [", static_cast<int>(record.serial));
  wchar_t tail[96];
  swprintf(tail, std::size(tail), L"] [%d] [%d] [%llu]", static_cast<int>(record.operation),
           static_cast<int>(record.protection), static_cast<unsigned long long>(record.time));
  return head + FieldText(record.program) + middle + FieldText(record.file) + tail;
}

std::wstring LogTimeText(LONGLONG seconds, const TIME_ZONE_INFORMATION* zone) {
  if (seconds < -kEpochDifferenceSeconds || seconds > kLastShownSeconds) return {};
  // Example: 0 seconds becomes 11644473600 × 10,000,000 ticks, which is the FILETIME of 1970-01-01
  // 00:00:00 UTC. The lower bound -11644473600 maps to tick 0.
  const ULONGLONG ticks = static_cast<ULONGLONG>(seconds + kEpochDifferenceSeconds) * kTicksPerSecond;
  const FILETIME utcTime = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc;
  SYSTEMTIME local;
  if (!::FileTimeToSystemTime(&utcTime, &utc) || !::SystemTimeToTzSpecificLocalTime(zone, &utc, &local)) return {};
  wchar_t text[32];
  swprintf(text, std::size(text), L"%.4d-%.2d-%.2d %.2d:%.2d:%.2d", local.wYear, local.wMonth, local.wDay, local.wHour,
           local.wMinute, local.wSecond);
  return text;
}

std::wstring FormatTwoTexts(const std::wstring& format, const std::wstring& first, const std::wstring& second) {
  std::wstring out;
  int used = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    // A '%' as the last character has nothing after it and is copied as is.
    if (format[i] == L'%' && i + 1 < format.size()) {
      if (format[i + 1] == L'%') {
        out += L'%';
        ++i;
        continue;
      }
      // A third or later "%s" stays literal: "%s %s %s" with A and B gives "A B %s".
      if (format[i + 1] == L's' && used < 2) {
        out += used++ == 0 ? first : second;
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

LogRow FormatLogRow(const AccessLogRecord& record, const LogDescriptionFormats& formats,
                    const TIME_ZONE_INFORMATION* zone) {
  LogRow row;
  const std::wstring program = FieldText(record.program);
  const std::wstring file = FieldText(record.file);
  row.title = FileNameOf(program);
  row.time = LogTimeText(record.time, zone);
  // Any other result leaves the description empty.
  if (record.result == kAccessBlocked || record.result == kAccessLetThrough) {
    const std::wstring& format = record.result == kAccessBlocked ? formats.blocked : formats.letThrough;
    row.description = FormatTwoTexts(format, ResultWord(record.result), OperationWord(record.operation));
  }
  row.programLine = L"操作进程：" + program;
  row.fileLine = L"操作文件：" + file;
  return row;
}

}  // namespace velamen
