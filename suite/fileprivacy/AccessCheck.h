#pragma once
// The plug-in's answer to an access the driver reports: whether a rule in
// force blocks it, and the record it leaves in the log.

#include <windows.h>

#include <string_view>

#include "suite/fileprivacy/AccessLogStore.h"
#include "suite/fileprivacy/RuleBook.h"

namespace velamen::fileprivacy {

// The log record of an access that `rule` covered; paths longer than the
// record's fields are cut so that their terminator fits.
AccessLogRecord MakeAccessRecord(const Rule& rule, std::wstring_view program, std::wstring_view file,
                                 DWORD operation, DWORD result, LONGLONG unixTime);

// Decides the access on the stored rules and switches (see
// IEngineObject::CheckAccess) and stores what it leaves behind, under the
// store lock. Answers an AccessResult.
DWORD CheckAccess(std::wstring_view program, std::wstring_view file, DWORD operation, LONGLONG unixTime,
                  const AccessLogStore& log);

// Seconds since 1970-01-01 UTC.
LONGLONG UnixTimeNow();

}  // namespace velamen::fileprivacy
