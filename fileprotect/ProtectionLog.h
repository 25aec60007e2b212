#pragma once
// The file-privacy access log: reading the plug-in's records through its
// engine object and turning one record into the texts of a log row.

#include <windows.h>

#include <string>
#include <vector>

#include "suite/fileprivacy/FilePrivacyContract.h"

namespace velamen {

using fileprivacy::AccessLogRecord;

// Every record the engine object holds, in its order; `trace` hears each
// record's trace line. Nothing without an engine object or records.
template <typename Trace>
std::vector<AccessLogRecord> ReadLogRecords(fileprivacy::IEngineObject* engine, Trace trace);

// Newest first; records of the same time keep no particular order.
void SortNewestFirst(std::vector<AccessLogRecord>& records);

// "创建", "打开", ... for one operation bit; empty for anything else,
// combined bits included.
std::wstring OperationWord(DWORD operation);
// "阻止" or "放过"; empty for any other result.
std::wstring ResultWord(DWORD result);

// The record's trace line: "[A] [B] [program] [C] [file] [operation] [D] [time]".
std::wstring LogTraceLine(const AccessLogRecord& record);

// The two description formats of the skin, each with two text placeholders
// (the result word, then the operation word).
struct LogDescriptionFormats {
  std::wstring blocked;     // IDS_FILEPROTECT_LOG_FORBIDDEN
  std::wstring letThrough;  // IDS_FILEPROTECT_LOG_AGREE
};

struct LogRow {
  std::wstring title;        // the program's file name
  std::wstring time;         // local time, "YYYY-MM-DD hh:mm:ss"
  std::wstring description;  // empty for a result that is neither blocked nor let through
  std::wstring programLine;  // "操作进程：<program path>"
  std::wstring fileLine;     // "操作文件：<file path>"
};

// `zone` null: the system's time zone.
LogRow FormatLogRow(const AccessLogRecord& record, const LogDescriptionFormats& formats,
                    const TIME_ZONE_INFORMATION* zone = nullptr);

// Seconds since 1970 UTC as local time text; empty when the time cannot be
// shown (before 1601 or past what the system's time types hold).
std::wstring LogTimeText(LONGLONG seconds, const TIME_ZONE_INFORMATION* zone = nullptr);

// `format` with its first two "%s" replaced by the texts and "%%" by "%".
// Anything else stays as written: the format comes from the skin, so it is
// never handed to printf.
std::wstring FormatTwoTexts(const std::wstring& format, const std::wstring& first, const std::wstring& second);

// ---

template <typename Trace>
std::vector<AccessLogRecord> ReadLogRecords(fileprivacy::IEngineObject* engine, Trace trace) {
  std::vector<AccessLogRecord> records;
  if (engine == nullptr) return records;
  const fileprivacy::LogEnumeration enumeration = engine->BeginLogEnumeration(fileprivacy::kAccessLog, 0, 0);
  if (enumeration == 0) return records;
  for (;;) {
    AccessLogRecord record{};
    record.size = sizeof(record);
    if (engine->NextLogRecord(enumeration, &record) != 0) break;
    trace(LogTraceLine(record));
    records.push_back(record);
  }
  engine->EndLogEnumeration(enumeration);
  return records;
}

}  // namespace velamen
