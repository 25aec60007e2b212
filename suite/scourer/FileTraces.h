#pragma once
// File traces: finding the files a rule names and deleting one of them.
//
// Nothing here passes through a reparse point (junction or symbolic link):
// wildcard folders and subfolders that are links are neither listed nor
// entered; a link whose own name matches is listed and deleted as the link.
// A delete opens the file without following links and with no sharing, so a
// file another program holds open stays (and is reported as remaining), and
// it checks through the open handle that the file is the one the path named
// when listed, so a folder swapped for a link after the scan leads nowhere.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "suite/scourer/FolderExpression.h"
#include "suite/scourer/Trace.h"
#include "suite/scourer/TraceRules.h"

namespace velamen::scourer {

// The existing folders the expression names, in enumeration order.
std::vector<std::wstring> ResolveRuleFolders(const FolderExpression& expression, const EngineEnvironment& environment,
                                             ScanProgress& progress);

// Lists the rule's files below one of its folders. False when the scan was stopped.
bool CollectFileTraces(const std::wstring& folder, const FileRule& rule, uint32_t ruleIndex, ScanProgress& progress);

// Checks a listed file against its rule once more: it lies in one of the
// rule's folders as they resolve now (`folders`, case-folded), no deeper
// than the rule reaches, below plain folders only, and its name matches.
// `plainFolders` caches (case-folded) folders already seen to be plain
// during this clean.
bool FileTraceStillMatches(const Trace& trace, const FileRule& rule, const std::unordered_set<std::wstring>& folders,
                           std::unordered_set<std::wstring>* plainFolders);

CleanOutcome DeleteFileTrace(const Trace& trace);

// A path as the wide file functions take it, with the long-path prefix when
// it is too long for the plain form.
std::wstring FileApiPath(const std::wstring& path);

}  // namespace velamen::scourer
